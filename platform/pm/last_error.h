// The last error of an anchor block, as WinGetLastError reports it.
#pragma once

#include "os2/base.h"

namespace platform::pm {

// Sets the last error of the calling thread's anchor block (no effect on a
// thread without one).
void SetLastErrorOfCurrentThread(ERRORID id);

}  // namespace platform::pm
