// The window list as the bottom line of the screen shows it.
#pragma once

#include <string>
#include <vector>

#include "os2/base.h"

namespace platform::shell {

struct SwitchLineEntry {
  HSWITCH handle;
  std::string title;
  bool active;
  ULONG number = 0;  // a started program's session or application, else 0
};

// The visible entries, oldest first. Safe from any thread.
std::vector<SwitchLineEntry> SwitchListLine();

}  // namespace platform::shell
