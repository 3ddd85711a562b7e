// Descriptors that a thread's message loop watches besides its queue and
// the display: the loop blocks on all of them at once and, when one is
// ready, calls its handler on the thread. A handler does a bounded amount
// of work each time, so one busy descriptor never starves the others or
// the messages.
#pragma once

#include <functional>
#include <vector>

struct pollfd;

namespace platform::pm {

using WatchId = unsigned;

// Watches `fd` for `events` (poll's POLLIN, POLLOUT) on the calling thread;
// `handler` gets the events that occurred (POLLHUP and POLLERR included).
WatchId WatchDescriptor(int fd, short events, std::function<void(short revents)> handler);
// Changes what is watched for.
void ChangeWatch(WatchId id, short events);
// Stops watching; the handler is not called again (also from a handler).
void StopWatch(WatchId id);

// The descriptors of the calling thread, for poll: appended to `fds`.
void AppendWatchedDescriptors(std::vector<struct pollfd>& fds);
// Calls the handlers of the descriptors that `fds` (from
// AppendWatchedDescriptors, after poll) shows ready.
void RunReadyWatches(const std::vector<struct pollfd>& fds);
// Polls the watched descriptors without blocking and runs the ready ones;
// true when any handler ran.
bool RunReadyWatchesNow();

}  // namespace platform::pm
