// Ended child processes: one thread waits for all of them without polling
// and hands each one's end to whoever started it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace platform::host {

// Calls `onExit` on the reaper thread when process `pid` (a child of this
// process) has ended and has been reaped. `resultCode` is its exit status,
// or 128 plus the signal number for a process ended by a signal.
void WatchChild(pid_t pid, std::function<void(int resultCode)> onExit);

// What HangUpChild did.
enum class HangUpStep { kNotWatched, kHungUp, kTerminated, kKilled };

// Hangs up a watched child as a closed terminal would: SIGHUP to its
// process group now; if it has not ended `grace` later, SIGTERM (with
// SIGCONT, so that a stopped program acts on it); if it has still not ended
// a further `grace` later, SIGKILL, which no program can ignore. Called
// again for a child that is being hung up, it takes the next of these steps
// at once. Never signals a process that has been reaped: kNotWatched when
// `pid` is not a child being watched.
HangUpStep HangUpChild(pid_t pid, std::chrono::milliseconds grace);

}  // namespace platform::host
