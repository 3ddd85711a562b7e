// An alternate signal stack for the calling thread, so that the handlers
// of the fatal signals can run even when the thread's own stack has
// overflowed.
#pragma once

namespace platform::host {

// Gives the calling thread an alternate signal stack unless it has one;
// the stack is freed when the thread ends. False when none could be had
// (the fatal handlers then run on the thread's own stack).
bool GiveThreadAFaultStack();

}  // namespace platform::host
