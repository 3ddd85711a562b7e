// A small X client whose windows the X11 helpers are tried on, with every
// property that x11_probe reads set to a known value: a main window
// (title "Sample ✓" in UTF-8, class sample/Sample, its pid, size limits,
// state above, type normal) painted white with a red and a blue square,
// which opens a transient box on the key m and closes it on Escape, and
// ends with status 3 on the desktop's close button.
//
//   x11_sample_window [--title-after-map]
// With --title-after-map the main window is mapped without a title and is
// named half a second after it is first shown, so that whoever waits for
// the title has begun to wait before it comes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

Display* display;

Atom AtomOf(const char* name) { return XInternAtom(display, name, False); }

void SetAtoms(Window window, const char* property, std::initializer_list<const char*> names) {
  long atoms[8];
  int count = 0;
  for (const char* name : names) atoms[count++] = static_cast<long>(AtomOf(name));
  XChangeProperty(display, window, AtomOf(property), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(atoms), count);
}

void SetTitle(Window window, const std::string& title) {
  XChangeProperty(display, window, AtomOf("_NET_WM_NAME"), AtomOf("UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  XStoreName(display, window, "Sample");  // Latin-1 only: the plain name
}

Window MakeWindow(const char* instance, int width, int height) {
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XClassHint hint{const_cast<char*>(instance), const_cast<char*>("Sample")};
  XSetClassHint(display, window, &hint);
  long pid = getpid();
  XChangeProperty(display, window, AtomOf("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  Atom deleteWindow = AtomOf("WM_DELETE_WINDOW");
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XSelectInput(display, window, ExposureMask | KeyPressMask);
  return window;
}

void Fill(Window window, unsigned long rgb, int x, int y, int width, int height) {
  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, rgb);  // a 24-bit TrueColor visual
  XFillRectangle(display, window, gc, x, y, width, height);
  XFreeGC(display, gc);
}

}  // namespace

int main(int argc, char** argv) {
  const bool titleAfterMap = argc > 1 && std::strcmp(argv[1], "--title-after-map") == 0;
  display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("x11_sample_window: cannot open the display\n", stderr);
    return 1;
  }
  const Atom protocols = AtomOf("WM_PROTOCOLS");
  const Atom deleteWindow = AtomOf("WM_DELETE_WINDOW");

  Window main = MakeWindow("sample", 200, 100);
  XSizeHints hints{};
  hints.flags = PMinSize | PMaxSize;
  hints.min_width = 150;
  hints.min_height = 80;
  hints.max_width = 400;
  hints.max_height = 300;
  XSetWMNormalHints(display, main, &hints);
  SetAtoms(main, "_NET_WM_STATE", {"_NET_WM_STATE_ABOVE"});
  SetAtoms(main, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL"});
  if (!titleAfterMap) SetTitle(main, "Sample \xE2\x9C\x93");
  XMapWindow(display, main);

  Window box = None;
  using Clock = std::chrono::steady_clock;
  bool named = !titleAfterMap;
  Clock::time_point nameAt{};  // set at the first Expose
  for (;;) {
    if (!named && nameAt != Clock::time_point{}) {
      // Waits for an event or for the moment to name the window.
      while (!XPending(display)) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(nameAt - Clock::now()).count();
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) == 0) break;
      }
      if (!XPending(display)) {
        SetTitle(main, "Sample \xE2\x9C\x93");
        XFlush(display);
        named = true;
        continue;
      }
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      if (event.xexpose.window == main) {
        Fill(main, 0xFF0000, 10, 10, 20, 20);
        Fill(main, 0x0000FF, 40, 10, 20, 20);
        if (!named && nameAt == Clock::time_point{})
          nameAt = Clock::now() + std::chrono::milliseconds(500);
      } else {
        Fill(box, 0x00FF00, 10, 10, 20, 20);
      }
    } else if (event.type == KeyPress) {
      const KeySym key = XLookupKeysym(&event.xkey, 0);
      if (key == XK_m && box == None) {
        box = MakeWindow("box", 120, 60);
        XSetTransientForHint(display, box, main);
        SetAtoms(box, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
        SetTitle(box, "Sample box");
        XMapWindow(display, box);
      } else if (key == XK_Escape && box != None && event.xkey.window == box) {
        XDestroyWindow(display, box);
        box = None;
      }
    } else if (event.type == ClientMessage && event.xclient.message_type == protocols &&
               static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow &&
               event.xclient.window == main) {
      break;
    }
    XFlush(display);
  }
  XCloseDisplay(display);
  return 3;
}
