// The window list's own operations, for the platform's use: the entries
// of started programs come and go through these, not through the program's
// calls (which a call trace would show as the program's doing).
#pragma once

#include "os2/shell.h"

namespace platform::shell {

HSWITCH AddSwitchEntry(const SWCNTRL& control);
bool RemoveSwitchEntry(HSWITCH hsw);
// Makes the entry the active one; false when there is no such entry.
bool ActivateSwitchEntry(HSWITCH hsw);

}  // namespace platform::shell
