// A timer descriptor (timerfd on CLOCK_MONOTONIC, the steady clock's) set
// to ring at a moment, so that a thread's wait can include a deadline.
#pragma once

#include <chrono>

namespace platform::host {

// Rings `timerFd` at `when` (a moment already past rings at once);
// steady_clock::time_point::max() disarms it.
void ArmTimerAt(int timerFd, std::chrono::steady_clock::time_point when);

}  // namespace platform::host
