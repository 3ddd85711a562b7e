// The watched descriptors of each thread.
#include "pm/descriptor_watch.h"

#include <poll.h>

#include <algorithm>
#include <vector>

namespace platform::pm {
namespace {

// Keeps a separate list of watches for each thread, so nothing here locks. The caller appends the
// descriptors to its poll set, polls, and hands the vector to RunReadyWatches, which pairs results
// with watches by descriptor and then calls the handlers by id.
struct Watch {
  WatchId id;
  int fd;
  short events;
  std::function<void(short)> handler;
};

struct Watches {
  std::vector<Watch> list;
  WatchId next = 1;
};

Watches& Own() {
  thread_local Watches watches;
  return watches;
}

Watch* Find(WatchId id) {
  for (Watch& watch : Own().list)
    if (watch.id == id) return &watch;
  return nullptr;
}

}  // namespace

WatchId WatchDescriptor(int fd, short events, std::function<void(short revents)> handler) {
  Watches& watches = Own();
  WatchId id = watches.next++;
  watches.list.push_back(Watch{id, fd, events, std::move(handler)});
  return id;
}

void ChangeWatch(WatchId id, short events) {
  if (Watch* watch = Find(id)) watch->events = events;
}

void StopWatch(WatchId id) {
  auto& list = Own().list;
  list.erase(std::remove_if(list.begin(), list.end(), [id](const Watch& w) { return w.id == id; }),
             list.end());
}

void AppendWatchedDescriptors(std::vector<pollfd>& fds) {
  for (const Watch& watch : Own().list) fds.push_back(pollfd{watch.fd, watch.events, 0});
}

void RunReadyWatches(const std::vector<pollfd>& fds) {
  // The handlers may add or stop watches: the ready ones are found first,
  // by id, and each is looked up again before its handler runs.
  std::vector<std::pair<WatchId, short>> ready;
  for (const Watch& watch : Own().list) {
    // Matched by descriptor, not by position, since the vector may also hold entries that are not
    // watches.
    for (const pollfd& p : fds) {
      if (p.fd == watch.fd && p.revents != 0) {
        ready.emplace_back(watch.id, p.revents);
        break;
      }
    }
  }
  for (auto [id, revents] : ready) {
    Watch* watch = Find(id);
    if (watch == nullptr) continue;
    // Called through a copy: a handler that adds or stops watches can move or destroy the stored
    // function while it is still running.
    std::function<void(short)> handler = watch->handler;
    handler(revents);
  }
}

bool RunReadyWatchesNow() {
  std::vector<pollfd> fds;
  AppendWatchedDescriptors(fds);
  if (fds.empty()) return false;
  // A timeout of 0 returns at once; nothing ready and a failed poll both end in false.
  int n = poll(fds.data(), fds.size(), 0);
  if (n <= 0) return false;
  RunReadyWatches(fds);
  return true;
}

}  // namespace platform::pm
