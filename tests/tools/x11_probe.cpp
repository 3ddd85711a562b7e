// x11_probe: what the X11 end-to-end tests need to know about a program's
// windows and cannot ask xdotool for: waiting for a window and for its end
// on X events, its properties as a desktop reads them, its pixels as PNG,
// the comparison of screenshots, and the desktop's close button.
//
//   x11_probe wait-window (--pid P | --name TITLE) [--timeout S]
//   x11_probe info WINDOW
//   x11_probe shot WINDOW OUT.png
//   x11_probe pixel WINDOW X Y
//   x11_probe wait-painted WINDOW [--quiet MS] [--timeout S]
//   x11_probe close WINDOW
//   x11_probe wait-gone WINDOW [--timeout S]
//   x11_probe compare A.png B.png [--tolerance T] [--max-differing P] [--diff OUT.png]
//
// WINDOW is an id in decimal or 0x-hexadecimal. Exit status: 0 done, 1 the
// condition was not met (timeout, pictures differ), 2 misuse or an error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "picture.h"

namespace x11_probe {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDone = 0;
constexpr int kNotMet = 1;
constexpr int kError = 2;

// Returns the error status itself, so that a command can refuse its arguments with a plain `return
// Usage()`.
int Usage() {
  std::fputs(
      "usage: x11_probe wait-window (--pid P | --name TITLE) [--timeout S]\n"
      "       x11_probe info WINDOW\n"
      "       x11_probe shot WINDOW OUT.png\n"
      "       x11_probe pixel WINDOW X Y\n"
      "       x11_probe wait-painted WINDOW [--quiet MS] [--timeout S]\n"
      "       x11_probe close WINDOW\n"
      "       x11_probe wait-gone WINDOW [--timeout S]\n"
      "       x11_probe compare A.png B.png [--tolerance T] [--max-differing P]"
      " [--diff OUT.png]\n",
      stderr);
  return kError;
}

// ------------------------------------------------------------ arguments

// The words after the subcommand: positional ones, and "--name value" options.
struct Arguments {
  std::vector<std::string> positional;
  // Kept in the order given, with the dashes still on the name; values stay text until a command
  // parses them.
  std::vector<std::pair<std::string, std::string>> options;
  // Set when an option is unknown or lacks its value; main then prints the usage instead of
  // running the command.
  bool bad = false;

  // Sorts the words in one pass. With "--timeout" known, the words `0x1a --timeout 5` give one
  // positional word and the pair ("--timeout", "5"). Only a leading "--" makes an option, so "-5"
  // is positional and is left for the number parser to refuse. Parsing goes on after a bad option,
  // so that further ones are reported too.
  Arguments(int argc, char** argv, const std::vector<const char*>& known) {
    for (int i = 0; i < argc; ++i) {
      std::string word = argv[i];
      if (word.rfind("--", 0) != 0) {
        positional.push_back(word);
        continue;
      }
      if (std::find_if(known.begin(), known.end(), [&](const char* k) { return word == k; }) ==
              known.end() ||
          i + 1 >= argc) {
        std::fprintf(stderr, "x11_probe: unknown option or missing value: %s\n", word.c_str());
        bad = true;
        continue;
      }
      // Takes the next word as the value whatever it looks like, even one that starts with "--",
      // and steps over it so that it is not sorted again.
      options.emplace_back(word, argv[++i]);
    }
  }

  // When an option is given twice, the first one wins.
  std::optional<std::string> Option(const char* name) const {
    for (const auto& [key, value] : options)
      if (key == name) return value;
    return std::nullopt;
  }
};

// Accepts a number only if strtod uses up the whole text: "1.5" passes, "5s" and "" do not.
// Negative values are refused here, so callers check just their own limits.
std::optional<double> ParseNumber(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno != 0 || value < 0) return std::nullopt;
  return value;
}

// Base 0 lets strtoul choose by prefix: "26" and "0x1a" are the same window, while a leading 0
// means octal, so "010" is 8. Zero is refused because X uses it for None.
std::optional<Window> ParseWindow(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (text.empty() || *end != '\0' || errno != 0 || value == 0) return std::nullopt;
  return static_cast<Window>(value);
}

// A timeout option in seconds (default 10) as a deadline.
std::optional<Clock::time_point> Deadline(const Arguments& args) {
  // The time starts to run at this call, which the commands make before they open the display, so
  // connecting counts against it. The steady clock keeps the deadline right when the system time
  // is changed. "0.5" gives 500 ms; a malformed value gives nothing, which the callers answer with
  // the usage.
  double seconds = 10;
  if (auto text = args.Option("--timeout")) {
    auto value = ParseNumber(*text);
    if (!value) return std::nullopt;
    seconds = *value;
  }
  return Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}

// ------------------------------------------------------------ compare

int CompareCommand(const Arguments& args) {
  if (args.positional.size() != 2) return Usage();
  // Defaults: a pixel may be off by up to 48 in its worst channel, and half a percent of the
  // pixels may be off by more.
  double tolerance = 48, maxPercent = 0.5;
  if (auto text = args.Option("--tolerance")) {
    auto value = ParseNumber(*text);
    if (!value || *value > 255) return Usage();
    tolerance = *value;
  }
  if (auto text = args.Option("--max-differing")) {
    auto value = ParseNumber(*text);
    if (!value || *value > 100) return Usage();
    maxPercent = *value;
  }
  Picture a, b;
  std::string error;
  if (!ReadPng(args.positional[0], a, error) || !ReadPng(args.positional[1], b, error)) {
    std::fprintf(stderr, "x11_probe: %s\n", error.c_str());
    return kError;
  }
  auto diffPath = args.Option("--diff");
  Picture diff;
  Comparison result = Compare(a, b, static_cast<int>(tolerance), diffPath ? &diff : nullptr);
  // Ends before the diff is written: with unequal sizes there is no diff picture, and a --diff
  // path is left alone.
  if (!result.sameSize) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
    return kNotMet;
  }
  // The limit itself still passes: of 10000 pixels, 50 differing ones are 0.5 % and count as the
  // same under the default, 51 do not.
  const bool same = result.DifferingPercent() <= maxPercent;
  std::printf(
      "size=%dx%d differing=%ld (%.3f%%, allowed %.3f%%) largest_difference=%d tolerance=%d\n",
      a.width, a.height, result.differing, result.DifferingPercent(), maxPercent, result.largest,
      static_cast<int>(tolerance));
  // Written for matching pictures too. If writing fails, that error takes the place of the
  // comparison's own result in the exit status.
  if (diffPath && !WritePng(*diffPath, diff, error)) {
    std::fprintf(stderr, "x11_probe: %s\n", error.c_str());
    return kError;
  }
  return same ? kDone : kNotMet;
}

// ------------------------------------------------------------ the display

// Windows come and go under the probe's feet: a request on a window that has
// just been destroyed is an answer, not a fault.
int lastErrorCode = 0;
// Replaces Xlib's default handler, which would end the process. Errors arrive some time after the
// request that caused them, so a caller that wants to know clears lastErrorCode, sends its
// requests, calls XSync and only then reads it. The code stays set until someone clears it.
int KeepError(Display*, XErrorEvent* event) {
  lastErrorCode = event->error_code;
  return 0;
}

// Owns the display connection for the length of one command. Copying is forbidden because the
// destructor of each copy would close the same display. Opening can fail, so a command tests the
// object before it uses anything else of it.
class Connection {
 public:
  Connection() : display_(XOpenDisplay(nullptr)) {
    // The handler holds for the whole process, not just for this display, and is put in place
    // before the first request on a window.
    if (display_) XSetErrorHandler(KeepError);
  }
  ~Connection() {
    if (display_) XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* get() const { return display_; }
  explicit operator bool() const { return display_ != nullptr; }
  // False asks the server to create the atom if it does not exist yet, so a name that no client
  // has used so far still gives an atom to compare with.
  Atom AtomOf(const char* name) const { return XInternAtom(display_, name, False); }

  // The next event, or nothing once the deadline has passed. Blocks on the
  // connection in between.
  std::optional<XEvent> NextEvent(Clock::time_point deadline) const {
    // XPending must come before poll: it sends the buffered requests and looks into Xlib's own
    // queue, whose events would no longer make the socket readable. It also means that an event
    // already there is handed out even when the deadline has passed.
    while (!XPending(display_)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd ready{ConnectionNumber(display_), POLLIN, 0};
      // The added millisecond makes up for the rounding down above: with 3.7 ms left the count is
      // 3 and poll waits 4. The cap keeps the value within poll's int; a longer wait just goes
      // round the loop again, as does one broken off by a signal.
      if (poll(&ready, 1, static_cast<int>(std::min<long>(left.count() + 1, 1 << 30))) < 0 &&
          errno != EINTR)
        return std::nullopt;
    }
    XEvent event;
    // Does not block, since the loop ends only when an event is pending.
    XNextEvent(display_, &event);
    return event;
  }

 private:
  Display* display_;
};

// One property's raw items (format 8, 16 or 32 as longs for 32).
struct Property {
  Atom type = None;
  int format = 0;
  std::vector<unsigned char> bytes;  // format 8
  std::vector<unsigned long> items;  // format 32
};

// Gives nothing both when the request fails, as on a destroyed window, and when the window lacks
// the property, which the server reports as type None. The type is not limited in the request but
// handed on, because a title can come in several. Callers must check `format` before they use the
// data: a format 16 property comes back with both vectors empty.
std::optional<Property> ReadProperty(const Connection& x, Window window, Atom name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so up to 4 MiB are read and anything beyond that is
  // left out.
  if (XGetWindowProperty(x.get(), window, name, 0, 1 << 20, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) != Success ||
      type == None) {
    if (data) XFree(data);
    return std::nullopt;
  }
  Property property;
  property.type = type;
  property.format = format;
  if (format == 8) {
    property.bytes.assign(data, data + count);
  } else if (format == 32) {
    // Xlib delivers format 32 items as C longs, even where a long has 64 bits; stepping through
    // them as 32-bit integers would give wrong items there.
    auto* longs = reinterpret_cast<unsigned long*>(data);
    property.items.assign(longs, longs + count);
  }
  XFree(data);
  return property;
}

std::string Latin1ToUtf8(const std::vector<unsigned char>& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Latin-1 codes are the first 256 Unicode code points, so two bytes are enough: 0xE9 (e
      // acute) becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The title as a desktop shows it: _NET_WM_NAME (UTF-8), else WM_NAME.
std::optional<std::string> Title(const Connection& x, Window window) {
  // An empty _NET_WM_NAME still counts as the title; only a missing one, or one of another format,
  // leads on to WM_NAME.
  if (auto name = ReadProperty(x, window, x.AtomOf("_NET_WM_NAME")); name && name->format == 8)
    return std::string(name->bytes.begin(), name->bytes.end());
  auto name = ReadProperty(x, window, XA_WM_NAME);
  if (!name || name->format != 8) return std::nullopt;
  if (name->type == XA_STRING) return Latin1ToUtf8(name->bytes);
  if (name->type == x.AtomOf("UTF8_STRING"))
    return std::string(name->bytes.begin(), name->bytes.end());
  // Compound text: through Xlib's conversion.
  XTextProperty text{name->bytes.data(), name->type, 8, name->bytes.size()};
  char** list = nullptr;
  int count = 0;
  std::optional<std::string> result;
  // A positive result is the number of characters that could not be converted, so it still brings
  // a usable list; only negative values are failures. Of several strings the first is taken.
  if (Xutf8TextPropertyToTextList(x.get(), &text, &list, &count) >= Success && count > 0)
    result = list[0];
  if (list) XFreeStringList(list);
  return result;
}

// The number is what the program itself wrote on its window; the server does not check it. A
// window without it gives nothing, which is unequal to any wanted pid.
std::optional<unsigned long> Pid(const Connection& x, Window window) {
  auto pid = ReadProperty(x, window, x.AtomOf("_NET_WM_PID"));
  if (!pid || pid->format != 32 || pid->items.empty()) return std::nullopt;
  return pid->items[0];
}

// Joins the names of a property that holds a list of atoms with commas. A missing property gives
// an empty string, and an atom the server cannot name becomes "?", so the count of entries stays
// right.
std::string AtomNames(const Connection& x, Window window, const char* propertyName) {
  auto property = ReadProperty(x, window, x.AtomOf(propertyName));
  std::string names;
  if (!property || property->format != 32) return names;
  for (unsigned long atom : property->items) {
    char* name = XGetAtomName(x.get(), static_cast<Atom>(atom));
    if (!names.empty()) names += ',';
    names += name ? name : "?";
    if (name) XFree(name);
  }
  return names;
}

// Doubles as the test of whether a window exists: for a destroyed one the request fails, KeepError
// takes the error and the result is empty.
std::optional<XWindowAttributes> Attributes(const Connection& x, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x.get(), window, &attributes)) return std::nullopt;
  return attributes;
}

// ------------------------------------------------------------ wait-window

struct WindowWanted {
  // Exactly one of the two is set; WaitWindowCommand refuses both and neither.
  std::optional<unsigned long> pid;
  std::optional<std::string> title;

  bool Matches(const Connection& x, Window window) const {
    // Asks the server afresh on every call, so an event is only a prompt to look, not a source of
    // facts. IsViewable means that the window and all its ancestors are mapped. Override-redirect
    // windows, such as menus and tooltips, are passed over even if their pid fits.
    auto attributes = Attributes(x, window);
    if (!attributes || attributes->map_state != IsViewable || attributes->override_redirect)
      return false;
    if (pid) return Pid(x, window) == pid;
    return Title(x, window) == title;
  }
};

int WaitWindowCommand(const Arguments& args) {
  WindowWanted wanted;
  if (auto text = args.Option("--pid")) {
    auto value = ParseNumber(*text);
    if (!value || *value < 1) return Usage();
    wanted.pid = static_cast<unsigned long>(*value);
  }
  wanted.title = args.Option("--name");
  auto deadline = Deadline(args);
  // Equal has_value() results mean that --pid and --name were both given or both left out.
  if (!args.positional.empty() || wanted.pid.has_value() == wanted.title.has_value() || !deadline)
    return Usage();
  Connection x;
  if (!x) {
    std::fputs("x11_probe: cannot open the display\n", stderr);
    return kError;
  }
  const Window root = DefaultRootWindow(x.get());
  const Atom pidAtom = x.AtomOf("_NET_WM_PID");
  const Atom netName = x.AtomOf("_NET_WM_NAME");
  const Atom wmState = x.AtomOf("WM_STATE");
  // Told first of every top-level window made or mapped, then of the ones
  // already there; a window's properties may come after it is mapped, so
  // each one is watched for them too, and for its own mapping (under a
  // window manager it is mapped inside the manager's frame, unseen from
  // the root).
  XSelectInput(x.get(), root, SubstructureNotifyMask);
  // Subscribes before it tests: a title or mapping that comes after the test then brings an event,
  // where the other order would leave a gap. The subscription belongs to the window, so it holds
  // on when a window manager moves the window into a frame. The id is printed in decimal, which
  // the other commands accept as WINDOW.
  auto watch = [&](Window window) {
    XSelectInput(x.get(), window, PropertyChangeMask | StructureNotifyMask);
    if (!wanted.Matches(x, window)) return false;
    std::printf("%lu\n", window);
    return true;
  };
  // The windows there already: the root's children, and theirs (a window
  // manager's frames hold the programs' windows).
  auto childrenOf = [&](Window window) {
    Window rootReturn, parent, *children = nullptr;
    unsigned int count = 0;
    // Copied so that Xlib's array can be freed at once. A window that has gone in the meantime
    // simply has no children.
    std::vector<Window> found;
    if (XQueryTree(x.get(), window, &rootReturn, &parent, &children, &count))
      found.assign(children, children + count);
    if (children) XFree(children);
    return found;
  };
  for (Window window : childrenOf(root)) {
    if (watch(window)) return kDone;
    for (Window inner : childrenOf(window))
      if (wanted.Matches(x, inner)) {
        std::printf("%lu\n", inner);
        return kDone;
      }
  }
  // Ends without a match when NextEvent gives nothing, normally because the deadline has passed.
  while (auto event = x.NextEvent(*deadline)) {
    switch (event->type) {
      case CreateNotify:
        if (event->xcreatewindow.parent == root && watch(event->xcreatewindow.window)) return kDone;
        break;
      case MapNotify:
        // The `event` field names the window whose subscription brought the report: the root for
        // its own children, or the window itself for one selected by `watch`. Both can report the
        // same mapping, which does no harm since the first match ends the command.
        if ((event->xmap.event == root || event->xmap.event == event->xmap.window) &&
            wanted.Matches(x, event->xmap.window)) {
          std::printf("%lu\n", event->xmap.window);
          return kDone;
        }
        break;
      case PropertyNotify: {
        // Its name or process, or (under a window manager, which may map
        // it before its mapping is watched) its WM_STATE once managed.
        Atom atom = event->xproperty.atom;
        if ((atom == pidAtom || atom == netName || atom == XA_WM_NAME || atom == wmState) &&
            wanted.Matches(x, event->xproperty.window)) {
          std::printf("%lu\n", event->xproperty.window);
          return kDone;
        }
        break;
      }
      default:
        break;
    }
  }
  std::fputs("x11_probe: no such window before the timeout\n", stderr);
  return kNotMet;
}

// ------------------------------------------------------------ info

int InfoCommand(const Arguments& args) {
  std::optional<Window> window;
  if (args.positional.size() != 1 || !(window = ParseWindow(args.positional[0]))) return Usage();
  Connection x;
  if (!x) return std::fputs("x11_probe: cannot open the display\n", stderr), kError;
  // Looked up first, so that a wrong id ends in an error. Should the window vanish later on, the
  // remaining lines just fall back to their empty or "none" forms.
  auto attributes = Attributes(x, *window);
  if (!attributes) return std::fputs("x11_probe: no such window\n", stderr), kError;
  std::printf("title=%s\n", Title(x, *window).value_or("").c_str());
  XClassHint hint{};
  if (XGetClassHint(x.get(), *window, &hint)) {
    std::printf("class=%s,%s\n", hint.res_name ? hint.res_name : "",
                hint.res_class ? hint.res_class : "");
    // Both strings were allocated by Xlib for the caller, so each has to be freed by itself.
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  } else {
    std::printf("class=\n");
  }
  if (auto pid = Pid(x, *window))
    std::printf("pid=%lu\n", *pid);
  else
    std::printf("pid=none\n");
  std::printf("size=%dx%d\n", attributes->width, attributes->height);
  XSizeHints hints{};
  long supplied = 0;
  // The flags tell which sizes the program really supplied; without testing them, fields that were
  // not set would be printed as if they were limits.
  const bool hasHints = XGetWMNormalHints(x.get(), *window, &hints, &supplied);
  if (hasHints && (hints.flags & PMinSize))
    std::printf("min=%dx%d\n", hints.min_width, hints.min_height);
  else
    std::printf("min=none\n");
  if (hasHints && (hints.flags & PMaxSize))
    std::printf("max=%dx%d\n", hints.max_width, hints.max_height);
  else
    std::printf("max=none\n");
  Window owner = None;
  // None is 0, so a window without an owner prints transient_for=0.
  if (!XGetTransientForHint(x.get(), *window, &owner)) owner = None;
  std::printf("transient_for=%lu\n", owner);
  std::printf("state=%s\n", AtomNames(x, *window, "_NET_WM_STATE").c_str());
  std::printf("type=%s\n", AtomNames(x, *window, "_NET_WM_WINDOW_TYPE").c_str());
  // Looser than the IsViewable test elsewhere: a mapped window inside an unmapped parent is
  // reported as 1 too.
  std::printf("mapped=%d\n", attributes->map_state != IsUnmapped ? 1 : 0);
  return kDone;
}

// ------------------------------------------------------------ pixels

// The window's pixels in the rectangle, read from the server.
std::optional<Picture> Grab(const Connection& x, Window window, int left, int top, int width,
                            int height, std::string& error) {
  // The tests up to the XGetImage call turn what the server would refuse into a message that says
  // why. The window can still change in between, so the image itself is checked as well.
  auto attributes = Attributes(x, window);
  if (!attributes) return error = "no such window", std::nullopt;
  if (attributes->map_state != IsViewable) return error = "the window is not shown", std::nullopt;
  const Visual* visual = attributes->visual;
  if (visual->c_class != TrueColor && visual->c_class != DirectColor)
    return error = "the window's visual has no colour masks", std::nullopt;
  // Coordinates are relative to the window and the far edge is exclusive: in a window 200 wide, a
  // single pixel at left 199 is inside and one at 200 is not.
  if (left < 0 || top < 0 || width < 1 || height < 1 || left + width > attributes->width ||
      top + height > attributes->height)
    return error = "outside the window", std::nullopt;
  // The server can only read what is on the screen.
  int rootX = 0, rootY = 0;
  Window child;
  // Finds where the window's corner lies on the screen. Only the wanted rectangle has to be
  // visible there: with the corner at x = -10, a rectangle at left 10 starts at screen column 0
  // and is read, one at left 5 is refused.
  XTranslateCoordinates(x.get(), window, attributes->root, 0, 0, &rootX, &rootY, &child);
  Screen* screen = attributes->screen;
  if (rootX + left < 0 || rootY + top < 0 || rootX + left + width > WidthOfScreen(screen) ||
      rootY + top + height > HeightOfScreen(screen))
    return error = "the window reaches past the screen", std::nullopt;
  lastErrorCode = 0;
  XImage* image = XGetImage(x.get(), window, left, top, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return error = "the server did not give the pixels", std::nullopt;
  // Each channel from its mask, scaled to 8 bits.
  auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint8_t {
    // An empty mask has no set bit, so the search for the shift would not end.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long bits = mask >> shift;
    // `bits` is the channel's largest value. For the mask 0xF800 the shift is 11 and `bits` is 31,
    // so a stored 16 gives 16 * 255 / 31 = 131 and 31 gives 255. Channels of 8 bits come out
    // unchanged.
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / bits);
  };
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x0 = 0; x0 < width; ++x0) {
      unsigned long pixel = XGetPixel(image, x0, y);
      std::uint8_t* out = picture.At(x0, y);
      out[0] = channel(pixel, visual->red_mask);
      out[1] = channel(pixel, visual->green_mask);
      out[2] = channel(pixel, visual->blue_mask);
    }
  }
  XDestroyImage(image);
  return picture;
}

int ShotCommand(const Arguments& args) {
  std::optional<Window> window;
  if (args.positional.size() != 2 || !(window = ParseWindow(args.positional[0]))) return Usage();
  Connection x;
  if (!x) return std::fputs("x11_probe: cannot open the display\n", stderr), kError;
  auto attributes = Attributes(x, *window);
  // Preset for the case where there are no attributes and Grab is not called; a failing Grab or
  // WritePng puts its own message here.
  std::string error = "no such window";
  std::optional<Picture> picture;
  // The size comes from this lookup while Grab makes its own, so a window that shrinks in between
  // is refused as outside rather than read past its edge.
  if (attributes) picture = Grab(x, *window, 0, 0, attributes->width, attributes->height, error);
  if (!picture || !WritePng(args.positional[1], *picture, error)) {
    std::fprintf(stderr, "x11_probe: %s\n", error.c_str());
    return kError;
  }
  return kDone;
}

int PixelCommand(const Arguments& args) {
  std::optional<Window> window;
  std::optional<double> px, py;
  if (args.positional.size() != 3 || !(window = ParseWindow(args.positional[0])) ||
      !(px = ParseNumber(args.positional[1])) || !(py = ParseNumber(args.positional[2])))
    return Usage();
  Connection x;
  if (!x) return std::fputs("x11_probe: cannot open the display\n", stderr), kError;
  std::string error;
  // Reads a rectangle of one pixel, under the same conditions as a full shot. Fractions are cut
  // off: 12.9 means column 12.
  auto picture = Grab(x, *window, static_cast<int>(*px), static_cast<int>(*py), 1, 1, error);
  if (!picture) {
    std::fprintf(stderr, "x11_probe: %s\n", error.c_str());
    return kError;
  }
  const std::uint8_t* rgb = picture->At(0, 0);
  std::printf("#%02x%02x%02x\n", rgb[0], rgb[1], rgb[2]);
  return kDone;
}

// ------------------------------------------------------------ wait-painted

// Returns once the window has had no drawing for the quiet time (200 ms
// unless told), counted from the call or from the last drawing.
int WaitPaintedCommand(const Arguments& args) {
  std::optional<Window> window;
  auto deadline = Deadline(args);
  double quietMs = 200;
  if (auto text = args.Option("--quiet")) {
    auto value = ParseNumber(*text);
    if (!value) return Usage();
    quietMs = *value;
  }
  if (args.positional.size() != 1 || !(window = ParseWindow(args.positional[0])) || !deadline)
    return Usage();
  Connection x;
  if (!x) return std::fputs("x11_probe: cannot open the display\n", stderr), kError;
  int eventBase = 0, errorBase = 0;
  // Also yields the extension's event base, which the server assigns; the loop below needs it to
  // recognise damage events.
  if (!XDamageQueryExtension(x.get(), &eventBase, &errorBase))
    return std::fputs("x11_probe: the server has no DAMAGE extension\n", stderr), kError;
  lastErrorCode = 0;
  XSelectInput(x.get(), *window, StructureNotifyMask);
  // With this report level one event comes when the damaged region turns from empty to non-empty,
  // and no more until it is emptied. A burst of drawing therefore does not flood the probe.
  Damage damage = XDamageCreate(x.get(), *window, XDamageReportNonEmpty);
  // Waits until the server has handled both requests, so that an error for a missing window is in
  // lastErrorCode before it is read.
  XSync(x.get(), False);
  if (lastErrorCode != 0) return std::fputs("x11_probe: no such window\n", stderr), kError;
  const auto quiet = std::chrono::microseconds(static_cast<long>(quietMs * 1000));
  auto quietEnd = Clock::now() + quiet;
  for (;;) {
    // Wakes at whichever comes first, the end of the quiet time or the deadline.
    auto event = x.NextEvent(std::min(quietEnd, *deadline));
    if (!event) {
      // Tells the two apart, with quiet winning if both have passed. With `--quiet 500 --timeout
      // 0.3` the deadline comes first, and the answer is 1 even for a window that drew nothing.
      if (Clock::now() >= quietEnd) return kDone;
      std::fputs("x11_probe: the window kept drawing until the timeout\n", stderr);
      return kNotMet;
    }
    if (event->type == eventBase + XDamageNotify) {
      // Empties the damaged region; without this the first drawing would be the only one reported,
      // and the window would look quiet while it still draws. The request goes out with the next
      // XPending in NextEvent.
      XDamageSubtract(x.get(), damage, None, None);
      quietEnd = Clock::now() + quiet;
    } else if (event->type == DestroyNotify && event->xdestroywindow.window == *window) {
      std::fputs("x11_probe: the window was destroyed\n", stderr);
      return kError;
    }
  }
}

// ------------------------------------------------------------ close, wait-gone

int CloseCommand(const Arguments& args) {
  std::optional<Window> window;
  if (args.positional.size() != 1 || !(window = ParseWindow(args.positional[0]))) return Usage();
  Connection x;
  if (!x) return std::fputs("x11_probe: cannot open the display\n", stderr), kError;
  const Atom protocols = x.AtomOf("WM_PROTOCOLS");
  const Atom deleteWindow = x.AtomOf("WM_DELETE_WINDOW");
  Atom* list = nullptr;
  int count = 0;
  bool takesDelete = false;
  if (XGetWMProtocols(x.get(), *window, &list, &count)) {
    // The message is sent only to a window that lists WM_DELETE_WINDOW, since only such a client
    // has agreed to close itself on request.
    takesDelete = std::find(list, list + count, deleteWindow) != list + count;
    XFree(list);
  }
  if (!takesDelete) {
    // A desktop would cut such a client off; the test should hear of it.
    std::fputs("x11_probe: the window does not take WM_DELETE_WINDOW\n", stderr);
    return kNotMet;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = *window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  // The layout window managers use for WM_PROTOCOLS messages: the protocol's atom first, then a
  // time stamp.
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  lastErrorCode = 0;
  // With an empty event mask the server sends the event to the client that created the window,
  // whatever events that client has selected.
  XSendEvent(x.get(), *window, False, NoEventMask, &event);
  XSync(x.get(), False);
  if (lastErrorCode != 0) return std::fputs("x11_probe: no such window\n", stderr), kError;
  // Done means that the request was sent, not that the window has closed; the program may still
  // ask its user or refuse. The wait-gone command tells the end.
  return kDone;
}

int WaitGoneCommand(const Arguments& args) {
  std::optional<Window> window;
  auto deadline = Deadline(args);
  if (args.positional.size() != 1 || !(window = ParseWindow(args.positional[0])) || !deadline)
    return Usage();
  Connection x;
  if (!x) return std::fputs("x11_probe: cannot open the display\n", stderr), kError;
  // Asked for its events first, then looked at: an end in between is seen
  // either way.
  XSelectInput(x.get(), *window, StructureNotifyMask);
  auto attributes = Attributes(x, *window);
  // A window that does not exist counts as gone, and so does one that is merely unmapped, matching
  // the two events awaited below.
  if (!attributes || attributes->map_state == IsUnmapped) return kDone;
  while (auto event = x.NextEvent(*deadline)) {
    if ((event->type == DestroyNotify && event->xdestroywindow.window == *window) ||
        (event->type == UnmapNotify && event->xunmap.window == *window))
      return kDone;
  }
  std::fputs("x11_probe: the window is still there after the timeout\n", stderr);
  return kNotMet;
}

}  // namespace
}  // namespace x11_probe

// Looks the command up in a table that also names the options it takes, so an option of another
// command is refused before anything runs. The command's result becomes the exit status.
int main(int argc, char** argv) {
  using namespace x11_probe;
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  struct Entry {
    const char* name;
    std::vector<const char*> options;
    int (*run)(const Arguments&);
  };
  const Entry entries[] = {
      {"wait-window", {"--pid", "--name", "--timeout"}, WaitWindowCommand},
      {"info", {}, InfoCommand},
      {"shot", {}, ShotCommand},
      {"pixel", {}, PixelCommand},
      {"wait-painted", {"--quiet", "--timeout"}, WaitPaintedCommand},
      {"close", {}, CloseCommand},
      {"wait-gone", {"--timeout"}, WaitGoneCommand},
      {"compare", {"--tolerance", "--max-differing", "--diff"}, CompareCommand},
  };
  for (const Entry& entry : entries) {
    if (command != entry.name) continue;
    // Skips the program's name and the command, so positional[0] is the first word after the
    // command.
    Arguments parsed(argc - 2, argv + 2, entry.options);
    if (parsed.bad) return Usage();
    int status = entry.run(parsed);
    std::fflush(stdout);
    return status;
  }
  return Usage();
}
