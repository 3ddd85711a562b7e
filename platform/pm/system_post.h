// Messages that the system itself sends to a window's queue (the end of a
// started application, for instance). Unlike WinPostMsg they are never
// refused for a full queue: they wait in an overflow list of the queue and
// are delivered in order once there is room. Safe from any thread.
#pragma once

#include <functional>

#include "os2/base.h"

namespace platform::pm {

// false only when `hwnd` is not a window (or its queue is gone).
bool PostSystemMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs `call` on the thread of `hwnd`'s queue, in turn with its messages,
// when that thread's loop dispatches it (a layer above the window manager
// acting on that thread: showing a box, say). false, and `call` never runs,
// when `hwnd` is not a window.
bool PostSystemCall(HWND hwnd, std::function<void()> call);

}  // namespace platform::pm
