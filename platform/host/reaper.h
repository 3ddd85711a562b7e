// Ended child processes: one thread waits for all of them without polling
// and hands each one's end to whoever started it.
#pragma once

#include <sys/types.h>

#include <functional>

namespace platform::host {

// Calls `onExit` on the reaper thread when process `pid` (a child of this
// process) has ended and has been reaped. `resultCode` is its exit status,
// or 128 plus the signal number for a process ended by a signal.
void WatchChild(pid_t pid, std::function<void(int resultCode)> onExit);

}  // namespace platform::host
