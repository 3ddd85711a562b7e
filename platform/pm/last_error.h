// The last error of each anchor block, as WinGetLastError reports it.
#pragma once

#include "os2/base.h"

namespace platform::pm {

// Sets the last error of the calling thread's anchor block (no effect on a
// thread without one).
void SetLastErrorOfCurrentThread(ERRORID id);

// A new anchor block starts without an error; an ended one has none.
void StartLastError(HAB hab);
void ForgetLastError(HAB hab);

}  // namespace platform::pm
