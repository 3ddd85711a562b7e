// The reaper: one thread that waits for the end of every child handed to
// WatchChild, reaps it at once and reports its result code.
//
// Each child is watched through a process file descriptor (pidfd) in one
// epoll set; the descriptor becomes readable when the child ends, and
// waitid(P_PIDFD) reaps exactly that child, so children that other parts of
// the process wait for themselves are never taken from them. An eventfd in
// the same set wakes the thread for reports that must be made without a
// pidfd (a child that no longer exists when it is handed over). The thread
// sleeps in epoll_wait while nothing ends.
//
// The thread starts on first use and lives as long as the process. Its state
// is allocated once and never freed, so that nothing is torn down under it
// while the process exits.
#include "host/reaper.h"

#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::host {
namespace {

// Reported for a child whose end cannot be known: it was reaped elsewhere
// (or was never a child of this process).
constexpr int kUnknownResult = -1;
constexpr int kMaxEventsPerWake = 64;

using ExitHandler = std::function<void(int)>;

struct Reaper {
  int epollFd = -1;
  int wakeFd = -1;
  std::mutex mutex;
  std::unordered_map<int, ExitHandler> watches;  // by pidfd
  std::vector<ExitHandler> unknownEnds;          // reported with kUnknownResult
};

int ResultCodeOf(const siginfo_t& info) {
  if (info.si_code == CLD_EXITED) return info.si_status;
  return 128 + info.si_status;  // CLD_KILLED, CLD_DUMPED
}

int ReapThroughPidfd(int pidfd) {
  siginfo_t info{};
  int rc;
  do {
    rc = waitid(P_PIDFD, static_cast<id_t>(pidfd), &info, WEXITED);
  } while (rc == -1 && errno == EINTR);
  if (rc == -1) return kUnknownResult;
  return ResultCodeOf(info);
}

// A handler that throws must not end the thread that serves every child.
void Report(const ExitHandler& onExit, int resultCode) {
  if (!onExit) return;
  try {
    onExit(resultCode);
  } catch (...) {
  }
}

void HandleChildEnd(Reaper& reaper, int pidfd) {
  ExitHandler onExit;
  {
    std::lock_guard lock(reaper.mutex);
    auto it = reaper.watches.find(pidfd);
    if (it == reaper.watches.end()) return;
    onExit = std::move(it->second);
    reaper.watches.erase(it);
  }
  epoll_ctl(reaper.epollFd, EPOLL_CTL_DEL, pidfd, nullptr);
  int resultCode = ReapThroughPidfd(pidfd);
  close(pidfd);
  Report(onExit, resultCode);
}

void HandleWake(Reaper& reaper) {
  uint64_t count;
  if (read(reaper.wakeFd, &count, sizeof count) < 0) {
    // Nothing pending: another wake already drained the counter.
  }
  std::vector<ExitHandler> handlers;
  {
    std::lock_guard lock(reaper.mutex);
    handlers.swap(reaper.unknownEnds);
  }
  for (auto& onExit : handlers) Report(onExit, kUnknownResult);
}

[[noreturn]] void Run(Reaper* reaper) {
  epoll_event events[kMaxEventsPerWake];
  for (;;) {
    int n = epoll_wait(reaper->epollFd, events, kMaxEventsPerWake, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::perror("reaper: epoll_wait");
      std::abort();
    }
    for (int i = 0; i < n; ++i) {
      int fd = events[i].data.fd;
      if (fd == reaper->wakeFd)
        HandleWake(*reaper);
      else
        HandleChildEnd(*reaper, fd);
    }
  }
}

// Signals meant for the process go to its other threads.
void StartThreadWithSignalsBlocked(Reaper* reaper) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  std::thread(Run, reaper).detach();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

Reaper* CreateReaper() {
  auto* reaper = new Reaper;  // lives as long as the process
  reaper->epollFd = epoll_create1(EPOLL_CLOEXEC);
  reaper->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (reaper->epollFd < 0 || reaper->wakeFd < 0) {
    std::perror("reaper: cannot create its descriptors");
    std::abort();
  }
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = reaper->wakeFd;
  epoll_ctl(reaper->epollFd, EPOLL_CTL_ADD, reaper->wakeFd, &ev);
  StartThreadWithSignalsBlocked(reaper);
  return reaper;
}

Reaper& TheReaper() {
  static Reaper* reaper = CreateReaper();
  return *reaper;
}

// Through the system call itself: the C library's declaration is not usable
// from C++ in every version.
int OpenPidfd(pid_t pid) {
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));  // close-on-exec by default
}

void ReportUnknownEnd(Reaper& reaper, ExitHandler onExit) {
  {
    std::lock_guard lock(reaper.mutex);
    reaper.unknownEnds.push_back(std::move(onExit));
  }
  uint64_t one = 1;
  if (write(reaper.wakeFd, &one, sizeof one) < 0) {
    // The counter is already non-zero: the thread is being woken anyway.
  }
}

}  // namespace

void WatchChild(pid_t pid, std::function<void(int resultCode)> onExit) {
  Reaper& reaper = TheReaper();
  int pidfd = OpenPidfd(pid);
  if (pidfd < 0) {
    ReportUnknownEnd(reaper, std::move(onExit));
    return;
  }
  {
    std::lock_guard lock(reaper.mutex);
    reaper.watches.emplace(pidfd, std::move(onExit));
  }
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = pidfd;
  if (epoll_ctl(reaper.epollFd, EPOLL_CTL_ADD, pidfd, &ev) == 0) return;

  // Could not be watched: take the handler back and report it as unknown.
  ExitHandler handler;
  {
    std::lock_guard lock(reaper.mutex);
    auto it = reaper.watches.find(pidfd);
    handler = std::move(it->second);
    reaper.watches.erase(it);
  }
  close(pidfd);
  ReportUnknownEnd(reaper, std::move(handler));
}

}  // namespace platform::host
