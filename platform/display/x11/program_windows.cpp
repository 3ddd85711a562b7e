#include "display/x11/program_windows.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "display/x11/desktop_message.h"

namespace platform::display::x11 {
namespace {

// The root's events while a program is looked for: its property changes
// (_NET_CLIENT_LIST, _NET_ACTIVE_WINDOW) and the mapping of its children.
constexpr long kRootMask = PropertyChangeMask | SubstructureNotifyMask;
// How many parents up a window's process may be from the started one (a
// script that starts the real program, a program that forks).
constexpr int kAncestorSteps = 16;

// Requests about other clients' windows, which may go at any moment: their
// errors (BadWindow) are expected and not logged.
class ErrorTrap {
 public:
  explicit ErrorTrap(::Display* display) : display_(display) {
    XSync(display_, False);
    previous_ = XSetErrorHandler(Ignore);
  }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

 private:
  static int Ignore(::Display*, XErrorEvent*) { return 0; }
  ::Display* display_;
  XErrorHandler previous_ = nullptr;
};

// The 32-bit items of a property of `type` (empty where it is not there).
std::vector<unsigned long> ReadLongs(::Display* display, Window window, Atom property, Atom type) {
  std::vector<unsigned long> items;
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int status = XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actualType,
                                  &format, &count, &after, &data);
  if (status == Success && data != nullptr && actualType == type && format == 32) {
    auto* longs = reinterpret_cast<unsigned long*>(data);
    items.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

// The parent of process `pid` (0: unknown), from /proc.
int ParentOf(int pid) {
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char line[1024];
  ssize_t got = read(fd, line, sizeof line - 1);
  close(fd);
  if (got <= 0) return 0;
  line[got] = '\0';
  // "pid (name) state ppid ...": the name may hold anything, up to the last ')'.
  std::string_view text(line, static_cast<size_t>(got));
  size_t end = text.rfind(')');
  if (end == std::string_view::npos || end + 4 > text.size()) return 0;
  char* stop = nullptr;
  long parent = std::strtol(line + end + 4, &stop, 10);
  return stop != line + end + 4 && parent > 0 && parent <= 0x7fffffff ? static_cast<int>(parent)
                                                                      : 0;
}

}  // namespace

ProgramWindows::ProgramWindows(Connection& x) : x_(x) {}

// The connection may be gone by now: nothing is asked of it.
ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::InternAtoms() {
  if (interned_) return;
  interned_ = true;
  char* names[] = {const_cast<char*>("_NET_CLIENT_LIST"), const_cast<char*>("_NET_CLOSE_WINDOW"),
                   const_cast<char*>("_NET_SUPPORTING_WM_CHECK")};
  Atom atoms[std::size(names)] = {};
  XInternAtoms(x_.display, names, static_cast<int>(std::size(names)), False, atoms);
  netClientList_ = atoms[0];
  netCloseWindow_ = atoms[1];
  netSupportingWmCheck_ = atoms[2];
}

Window ProgramWindows::WindowOf(int pid) const {
  auto it = found_.find(pid);
  return it == found_.end() ? 0 : it->second;
}

bool ProgramWindows::IsFound(Window window) const {
  for (const auto& [pid, known] : found_)
    if (known == window) return true;
  return false;
}

void ProgramWindows::SelectRoot() {
  bool wanted = !pending_.empty() || keepActive_.program != 0;
  if (wanted == rootSelected_) return;
  rootSelected_ = wanted;
  // Other parts of the display may listen to the root too: only our bits
  // change.
  XWindowAttributes attributes{};
  long mask =
      XGetWindowAttributes(x_.display, x_.root, &attributes) ? attributes.your_event_mask : 0;
  XSelectInput(x_.display, x_.root, wanted ? (mask | kRootMask) : (mask & ~kRootMask));
  if (wanted) {
    // The windows the window manager has already are no program's new one.
    seen_.clear();
    for (unsigned long w : ReadLongs(x_.display, x_.root, netClientList_, XA_WINDOW))
      seen_.insert(w);
  }
}

bool ProgramWindows::WindowManagerRuns() {
  return !ReadLongs(x_.display, x_.root, netSupportingWmCheck_, XA_WINDOW).empty();
}

Window ProgramWindows::ActiveWindow() {
  std::vector<unsigned long> active =
      ReadLongs(x_.display, x_.root, x_.atoms.netActiveWindow, XA_WINDOW);
  return active.empty() ? 0 : active[0];
}

void ProgramWindows::Watch(int pid, bool foreground, Clock::time_point now) {
  if (pid <= 0) return;
  InternAtoms();
  Pending pending;
  pending.deadline = now + kWait;
  pending.foreground = foreground;
  if (!foreground) pending.keepActive = ActiveWindow();
  found_.erase(pid);  // a process of the same number, gone since
  pending_[pid] = pending;
  SelectRoot();
  XFlush(x_.display);
}

void ProgramWindows::ScanClientList(Clock::time_point now) {
  std::set<Window> list;
  for (unsigned long w : ReadLongs(x_.display, x_.root, netClientList_, XA_WINDOW)) list.insert(w);
  std::vector<Window> added;
  std::set_difference(list.begin(), list.end(), seen_.begin(), seen_.end(),
                      std::back_inserter(added));
  seen_ = std::move(list);
  for (Window w : added) {
    if (pending_.empty()) break;
    Consider(w, now);
  }
}

int ProgramWindows::ProcessOf(Window window) {
  ErrorTrap trap(x_.display);
  std::vector<unsigned long> pid = ReadLongs(x_.display, window, x_.atoms.netWmPid, XA_CARDINAL);
  return pid.empty() ? 0 : static_cast<int>(pid[0]);
}

int ProgramWindows::WatchedAncestor(int pid) const {
  for (int step = 0; step < kAncestorSteps && pid > 1; ++step) {
    if (pending_.count(pid) != 0) return pid;
    pid = ParentOf(pid);
  }
  return 0;
}

void ProgramWindows::Consider(Window window, Clock::time_point now) {
  int pid = ProcessOf(window);
  if (pid <= 0) return;
  int watched = WatchedAncestor(pid);
  if (watched != 0) Found(watched, window, now);
}

void ProgramWindows::Found(int pid, Window window, Clock::time_point now) {
  Pending pending = pending_[pid];
  pending_.erase(pid);
  found_[pid] = window;
  {
    // Its end is heard of (DestroyNotify).
    ErrorTrap trap(x_.display);
    XSelectInput(x_.display, window, StructureNotifyMask);
  }
  if (pending.foreground) {
    Activate(pid);
  } else if (pending.keepActive != 0 && pending.keepActive != window && WindowManagerRuns()) {
    keepActive_ = KeepActive{window, pending.keepActive, now + kKeepActiveWait};
    // The window manager may have given it the keyboard already.
    if (ActiveWindow() == window) {
      SendActive(keepActive_.keep, x_.lastEventTime);
      keepActive_ = KeepActive{};
    }
  }
  SelectRoot();
  XFlush(x_.display);
}

void ProgramWindows::SendActive(Window window, Time time) {
  // From a pager (2): the user's own choice.
  SendToDesktop(x_, window, x_.atoms.netActiveWindow, {2, static_cast<long>(time)});
}

bool ProgramWindows::Activate(int pid) {
  auto pending = pending_.find(pid);
  if (pending != pending_.end()) {
    pending->second.foreground = true;
    pending->second.keepActive = 0;
    return true;
  }
  Window window = WindowOf(pid);
  if (window == 0) return false;
  InternAtoms();
  if (keepActive_.program == window) keepActive_ = KeepActive{};
  if (WindowManagerRuns()) {
    SendActive(window, x_.lastEventTime);
  } else {
    ErrorTrap trap(x_.display);
    XRaiseWindow(x_.display, window);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x_.display, window, &attributes) && attributes.map_state == IsViewable)
      XSetInputFocus(x_.display, window, RevertToParent, x_.lastEventTime);
  }
  SelectRoot();
  XFlush(x_.display);
  return true;
}

bool ProgramWindows::Close(int pid) {
  // A program being closed needs its window no longer.
  pending_.erase(pid);
  SelectRoot();
  Window window = WindowOf(pid);
  if (window == 0) return false;
  InternAtoms();
  bool deletable = false;
  {
    ErrorTrap trap(x_.display);
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(x_.display, window, &protocols, &count)) {
      deletable =
          std::find(protocols, protocols + count, x_.atoms.wmDeleteWindow) != protocols + count;
      XFree(protocols);
    }
  }
  if (deletable) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.format = 32;
    event.xclient.window = window;
    event.xclient.message_type = x_.atoms.wmProtocols;
    event.xclient.data.l[0] = static_cast<long>(x_.atoms.wmDeleteWindow);
    event.xclient.data.l[1] = static_cast<long>(x_.lastEventTime);
    ErrorTrap trap(x_.display);
    XSendEvent(x_.display, window, False, NoEventMask, &event);
  } else {
    // From a pager (2).
    SendToDesktop(x_, window, netCloseWindow_, {static_cast<long>(x_.lastEventTime), 2});
  }
  XFlush(x_.display);
  return true;
}

void ProgramWindows::Forget(Window window) {
  for (auto it = found_.begin(); it != found_.end();) {
    if (it->second == window)
      it = found_.erase(it);
    else
      ++it;
  }
  if (keepActive_.program == window) {
    keepActive_ = KeepActive{};
    SelectRoot();
  }
}

bool ProgramWindows::Handle(const XEvent& event, Clock::time_point now) {
  if (event.type == DestroyNotify) {
    Window gone = event.xdestroywindow.window;
    bool ours = event.xany.window == x_.root ? rootSelected_ : IsFound(gone);
    Forget(gone);
    return ours;
  }
  if (event.xany.window != x_.root) {
    // The events of a found window: only its end matters.
    return IsFound(event.xany.window);
  }
  if (!rootSelected_) return false;
  switch (event.type) {
    case PropertyNotify:
      if (event.xproperty.atom == netClientList_ && !pending_.empty()) {
        ScanClientList(now);
        XFlush(x_.display);
        return true;
      }
      if (event.xproperty.atom == x_.atoms.netActiveWindow && keepActive_.program != 0) {
        if (ActiveWindow() == keepActive_.program) {
          SendActive(keepActive_.keep, event.xproperty.time);
          keepActive_ = KeepActive{};
          SelectRoot();
          XFlush(x_.display);
        }
        return true;
      }
      return false;
    case MapNotify:
      // A desktop without a window manager: its clients' own windows are
      // the root's children (with one, they are its frames and name no
      // process).
      if (!event.xmap.override_redirect && !pending_.empty()) {
        Consider(event.xmap.window, now);
        XFlush(x_.display);
      }
      return true;
    case CreateNotify:
    case ConfigureNotify:
    case UnmapNotify:
    case ReparentNotify:
    case GravityNotify:
    case CirculateNotify:
      return true;
    default:
      return false;
  }
}

void ProgramWindows::CheckDeadline(Clock::time_point now) {
  if (pending_.empty() && keepActive_.program == 0) return;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->second.deadline <= now)
      it = pending_.erase(it);
    else
      ++it;
  }
  if (keepActive_.program != 0 && keepActive_.deadline <= now) keepActive_ = KeepActive{};
  SelectRoot();
  XFlush(x_.display);
}

int ProgramWindows::MillisToDeadline(Clock::time_point now) const {
  std::optional<Clock::time_point> next;
  for (const auto& [pid, pending] : pending_)
    if (!next || pending.deadline < *next) next = pending.deadline;
  if (keepActive_.program != 0 && (!next || keepActive_.deadline < *next))
    next = keepActive_.deadline;
  if (!next) return -1;
  if (*next <= now) return 0;
  // Rounded up, so that the read after the wait finds the limit passed.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - now);
  return static_cast<int>(left.count());
}

}  // namespace platform::display::x11
