// WinStartApp's error ids.
#pragma once

#include "os2/base.h"

namespace platform::shell {

// The error id that WinStartApp sets for an error number of the start.
ERRORID StartAppErrorOf(APIRET error);

}  // namespace platform::shell
