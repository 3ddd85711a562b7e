// The started programs' own windows on the X desktop: after a start, the
// first top-level window whose _NET_WM_PID is the program's process (or a
// process it started) is looked for, event by event: on the root window's
// _NET_CLIENT_LIST (a window manager's list of its clients) and, for a
// desktop without a window manager, on the root's MapNotify of its
// children. A program is looked for at most kWait; nothing is asked of
// the server while no program is looked for, and a found window costs
// nothing until it changes.
//
// A found window can be brought to the front (_NET_ACTIVE_WINDOW as a
// pager sends it; without a window manager, raised and given the
// keyboard) and asked to close (WM_DELETE_WINDOW where it takes it, else
// _NET_CLOSE_WINDOW). A program started in the background leaves the
// active window as it was: a window manager that gives the new window the
// keyboard as it maps it is asked to give it back once.
#pragma once

#include <chrono>
#include <map>
#include <set>

#include "display/x11/connection.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

class ProgramWindows {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a program is looked for: a graphical program shows its first
  // window within seconds even on a loaded machine; one that shows none by
  // then (it has none, or its window does not name its process) is no
  // longer looked for.
  static constexpr std::chrono::seconds kWait{30};
  // How long after its window was found a program started in the
  // background gives the keyboard back to the window that had it.
  static constexpr std::chrono::seconds kKeepActiveWait{5};

  explicit ProgramWindows(Connection& x);
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  void Watch(int pid, bool foreground, Clock::time_point now);
  bool Activate(int pid);
  bool Close(int pid);
  bool Knows(int pid) const { return found_.count(pid) != 0; }
  bool Looking(int pid) const { return pending_.count(pid) != 0; }
  // The window found for `pid` (0: none).
  Window WindowOf(int pid) const;

  // An event of the root window or of a found window: handled, true.
  bool Handle(const XEvent& event, Clock::time_point now);
  // Drops what waited past its limit.
  void CheckDeadline(Clock::time_point now);
  // Milliseconds until the next limit (-1: none).
  int MillisToDeadline(Clock::time_point now) const;

 private:
  struct Pending {
    Clock::time_point deadline;
    bool foreground = false;
    Window keepActive = 0;  // the active window when it started
  };
  // A program started in the background whose window was found: the
  // window that had the keyboard gets it back if the window manager gives
  // it to the new window.
  struct KeepActive {
    Window program = 0;
    Window keep = 0;
    Clock::time_point deadline;
  };

  void InternAtoms();
  void SelectRoot();
  bool WindowManagerRuns();
  Window ActiveWindow();
  void ScanClientList(Clock::time_point now);
  void Consider(Window window, Clock::time_point now);
  int ProcessOf(Window window);
  // The watched program that `pid` is, or descends from; 0: none.
  int WatchedAncestor(int pid) const;
  void Found(int pid, Window window, Clock::time_point now);
  void SendActive(Window window, Time time);
  void Forget(Window window);
  bool IsFound(Window window) const;

  Connection& x_;
  bool interned_ = false;
  bool rootSelected_ = false;
  Atom netClientList_ = 0;
  Atom netCloseWindow_ = 0;
  Atom netSupportingWmCheck_ = 0;
  std::map<int, Pending> pending_;
  std::map<int, Window> found_;
  std::set<Window> seen_;  // the window manager's clients when last looked at
  KeepActive keepActive_;
};

}  // namespace platform::display::x11
