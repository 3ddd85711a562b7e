// The host's notices for the user, shown as the desktop's message boxes.
#pragma once

#include "os2/base.h"

namespace platform::shell {

// Shows each notice kept so far in a box of the desktop (the warning icon,
// one Enter button), on the thread of `hwnd` once its loop runs.
void ShowUserNotices(HWND hwnd);

}  // namespace platform::shell
