// The window list between the shell and the desktop: the shell hands the
// entries over whenever the list changes (the compositor paints them on
// the bottom line, the window-list popup lists them), and installs what
// choosing an entry does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "os2/base.h"

namespace platform::pm {

// The window list's line is the screen's bottom row; the desktop is the
// rows above it.
inline constexpr int kWindowListLines = 1;
constexpr int WindowListRow(int screenRows) { return screenRows - kWindowListLines; }
constexpr int DesktopRows(int screenRows) { return screenRows - kWindowListLines; }

struct WindowListItem {
  HSWITCH handle;
  std::string title;
  bool active;
  ULONG number = 0;          // a started program's session or application, else 0
  HWND window = NULLHANDLE;  // the entry's window, if it has one
  PID process = 0;           // the entry's program
};

// From any thread: the line shows `items` (the visible entries, oldest
// first) from now on; the screen is composed again.
void ShowWindowList(std::vector<WindowListItem> items);

// From any thread: what the line shows.
std::vector<WindowListItem> WindowListShown();

// An entry as the window list shows it: a started program with its
// session or application number ("sleep (3)"), so that copies of one
// program are told apart and each can be matched with the report of its end;
// a "!" after it while its window asks for attention ("sh (2)!": its bell
// rang while it was behind).
std::string EntryLabel(const WindowListItem& item);

// The window `hwnd` asks for attention (or no longer does): its entry is
// marked. On the thread that shows the windows.
void MarkAttention(HWND hwnd, bool wanted);

// The entry that stands for the active window (or the window that owns
// it: a box, the window list itself); else the entry the shell made
// active; else none (-1). On the thread that shows the windows.
int ActiveEntryIndex(const std::vector<WindowListItem>& items);

// What the user's choices in the window list do.
struct WindowListActions {
  // Switches to the entry, as WinSwitchToProgram does.
  std::function<void(HSWITCH)> switchTo;
  // Closes the entry's program; false when it cannot be closed.
  std::function<bool(HSWITCH)> close;
};
void SetWindowListActions(WindowListActions actions);
WindowListActions CurrentWindowListActions();

}  // namespace platform::pm
