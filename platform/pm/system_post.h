// Messages that the system itself sends to a window's queue (the end of a
// started application, for instance). Unlike WinPostMsg they are never
// refused for a full queue: they wait in an overflow list of the queue and
// are delivered in order once there is room. Safe from any thread.
#pragma once

#include "os2/base.h"

namespace platform::pm {

// false only when `hwnd` is not a window (or its queue is gone).
bool PostSystemMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace platform::pm
