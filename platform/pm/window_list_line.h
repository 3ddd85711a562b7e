// The window list's line at the bottom of the screen: the shell hands the
// entries over whenever the list changes, the compositor paints them.
#pragma once

#include <string>
#include <vector>

#include "os2/base.h"

namespace platform::pm {

struct WindowListItem {
  HSWITCH handle;
  std::string title;
  bool active;
  ULONG number = 0;  // a started program's session or application, else 0
};

// From any thread: the line shows `items` (the visible entries, oldest
// first) from now on; the screen is composed again.
void ShowWindowList(std::vector<WindowListItem> items);

// From any thread: what the line shows.
std::vector<WindowListItem> WindowListShown();

}  // namespace platform::pm
