// The reaper: one thread that waits for the end of every child handed to
// WatchChild, reaps it at once and reports its result code.
//
// Each child is watched through a process file descriptor (pidfd) in one
// epoll set; the descriptor becomes readable when the child ends, and
// waitid(P_PIDFD) reaps exactly that child, so children that other parts of
// the process wait for themselves are never taken from them. The thread
// sleeps in epoll_wait while nothing ends.
//
// A child for which no pidfd can be had (the descriptor limit reached, a
// kernel or a sandbox without pidfd_open) is watched by its process id
// instead: a SIGCHLD handler, installed the first time it is needed, wakes
// the thread through an eventfd in the same set, and the thread asks each
// such child, by its id and without waiting, whether it has ended. Its end
// is reported as truly as any other; only a child reaped elsewhere (or
// never a child of this process) is reported with the unknown code -1.
//
// A child that is hung up (HangUpChild) gets SIGTERM when its grace runs
// out, and SIGKILL when a second grace runs out: one timerfd in the same
// set, armed only while such a child lives.
//
// The thread starts on first use and lives as long as the process. Its state
// is allocated once and never freed, so that nothing is torn down under it
// while the process exits.
#include "host/reaper.h"

#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/fault_stack.h"
#include "host/timer_deadline.h"

namespace platform::host {
namespace {

// Reported for a child whose end cannot be known: it was reaped elsewhere
// (or was never a child of this process).
constexpr int kUnknownResult = -1;
constexpr int kMaxEventsPerWake = 64;

using ExitHandler = std::function<void(int)>;

struct PidfdWatch {
  pid_t pid;
  ExitHandler onExit;
};

using Clock = std::chrono::steady_clock;

// A hung-up child's next step: the signal it gets, when, and the grace
// after that.
struct Escalation {
  int signal;
  Clock::time_point at;
  Clock::duration grace;
};

struct Reaper {
  int epollFd = -1;
  int wakeFd = -1;
  int timerFd = -1;
  std::mutex mutex;
  std::unordered_map<int, PidfdWatch> watches;   // by pidfd
  std::unordered_map<pid_t, ExitHandler> byPid;  // children without a pidfd
  // Hung-up children and their next step.
  std::unordered_map<pid_t, Escalation> escalations;
  bool childSignalCaught = false;
};

// The eventfd that the SIGCHLD handler writes to, once it is installed.
std::atomic<int> g_wakeFd{-1};
struct sigaction g_previousChildAction = {};

int ResultCodeOf(const siginfo_t& info) {
  if (info.si_code == CLD_EXITED) return info.si_status;
  return 128 + info.si_status;  // CLD_KILLED, CLD_DUMPED
}

int WaitFor(idtype_t type, id_t id, int options, siginfo_t& info) {
  int rc;
  do {
    info = siginfo_t{};
    rc = waitid(type, id, &info, options);
  } while (rc == -1 && errno == EINTR);
  return rc;
}

// A kernel that gives pidfds but cannot wait on them (5.3) is asked by
// the process id; the child has ended, so that does not wait either.
int ReapThroughPidfd(int pidfd, pid_t pid) {
  siginfo_t info;
  int rc = WaitFor(P_PIDFD, static_cast<id_t>(pidfd), WEXITED, info);
  if (rc == -1 && errno == EINVAL) rc = WaitFor(P_PID, static_cast<id_t>(pid), WEXITED, info);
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
  PidfdWatch watch;
  {
    std::lock_guard lock(reaper.mutex);
    auto it = reaper.watches.find(pidfd);
    if (it == reaper.watches.end()) return;
    watch = std::move(it->second);
    reaper.watches.erase(it);
    reaper.escalations.erase(watch.pid);
  }
  epoll_ctl(reaper.epollFd, EPOLL_CTL_DEL, pidfd, nullptr);
  int resultCode = ReapThroughPidfd(pidfd, watch.pid);
  close(pidfd);
  Report(watch.onExit, resultCode);
}

// Reaps the children watched by id that have ended, without waiting for
// the others.
void ReapEndedByPid(Reaper& reaper) {
  std::vector<std::pair<ExitHandler, int>> ended;
  {
    std::lock_guard lock(reaper.mutex);
    for (auto it = reaper.byPid.begin(); it != reaper.byPid.end();) {
      siginfo_t info;
      int rc = WaitFor(P_PID, static_cast<id_t>(it->first), WEXITED | WNOHANG, info);
      if (rc == 0 && info.si_pid == 0) {
        ++it;  // still running
        continue;
      }
      ended.emplace_back(std::move(it->second), rc == 0 ? ResultCodeOf(info) : kUnknownResult);
      reaper.escalations.erase(it->first);
      it = reaper.byPid.erase(it);
    }
  }
  for (auto& [onExit, resultCode] : ended) Report(onExit, resultCode);
}

void HandleWake(Reaper& reaper) {
  uint64_t count;
  if (read(reaper.wakeFd, &count, sizeof count) < 0) {
    // Nothing pending: another wake already drained the counter.
  }
  ReapEndedByPid(reaper);
}

void Wake(int fd) {
  uint64_t one = 1;
  if (write(fd, &one, sizeof one) < 0) {
    // The counter is already non-zero: the thread is being woken anyway.
  }
}

// Wakes the reaper, then lets a handler that was there before us see the
// signal too.
void OnChildSignal(int signo, siginfo_t* info, void* context) {
  int savedErrno = errno;
  int fd = g_wakeFd.load();
  if (fd >= 0) Wake(fd);
  const struct sigaction& previous = g_previousChildAction;
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signo, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signo);
  }
  errno = savedErrno;
}

// Called with the reaper's mutex held.
bool CatchChildSignal(Reaper& reaper) {
  if (reaper.childSignalCaught) return true;
  g_wakeFd.store(reaper.wakeFd);
  struct sigaction action = {};
  action.sa_sigaction = OnChildSignal;
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGCHLD, &action, &g_previousChildAction) != 0) {
    std::perror("reaper: cannot catch SIGCHLD");
    return false;
  }
  reaper.childSignalCaught = true;
  return true;
}

// Called with the reaper's mutex held: true while `pid` is a child that
// has not been reaped, so that its id (and its process group's) cannot
// have been given to another process.
bool IsWatched(const Reaper& reaper, pid_t pid) {
  if (reaper.byPid.count(pid) != 0) return true;
  for (const auto& [fd, watch] : reaper.watches)
    if (watch.pid == pid) return true;
  return false;
}

// The child leads a process group of its own (a session of its own):
// the signal goes to the whole group, else to the child alone.
void SignalGroup(pid_t pid, int signo) {
  if (kill(-pid, signo) != 0) kill(pid, signo);
}

// Called with the reaper's mutex held: the timer rings at the earliest
// deadline, or not at all.
void ArmTimer(const Reaper& reaper) {
  Clock::time_point first = Clock::time_point::max();
  for (const auto& [pid, next] : reaper.escalations) first = std::min(first, next.at);
  ArmTimerAt(reaper.timerFd, first);
}

// Called with the reaper's mutex held, for a watched child: sends its next
// step's signal and says what that was; the step after it (if any) is due
// a grace later.
HangUpStep Escalate(Reaper& reaper, pid_t pid) {
  auto it = reaper.escalations.find(pid);
  if (it == reaper.escalations.end()) return HangUpStep::kNotWatched;
  Escalation& next = it->second;
  SignalGroup(pid, next.signal);
  if (next.signal == SIGKILL) {
    next.at = Clock::time_point::max();  // nothing is left to do but again
    return HangUpStep::kKilled;
  }
  SignalGroup(pid, SIGCONT);  // a stopped program acts on SIGTERM only once it runs
  next.signal = SIGKILL;
  next.at = Clock::now() + next.grace;
  return HangUpStep::kTerminated;
}

void HandleTimer(Reaper& reaper) {
  uint64_t expirations;
  if (read(reaper.timerFd, &expirations, sizeof expirations) < 0) {
    // Re-armed meanwhile: the deadlines below are checked anyway.
  }
  std::lock_guard lock(reaper.mutex);
  Clock::time_point now = Clock::now();
  std::vector<pid_t> due;
  for (const auto& [pid, next] : reaper.escalations)
    if (next.at <= now) due.push_back(pid);
  for (pid_t pid : due) {
    if (IsWatched(reaper, pid))
      Escalate(reaper, pid);
    else
      reaper.escalations.erase(pid);
  }
  ArmTimer(reaper);
}

[[noreturn]] void Run(Reaper* reaper) {
  GiveThreadAFaultStack();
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
      else if (fd == reaper->timerFd)
        HandleTimer(*reaper);
      else
        HandleChildEnd(*reaper, fd);
    }
  }
}

// Signals meant for the process go to its other threads; the faults of
// this thread's own stay with it, so that their handlers can give the
// terminal back.
void StartThreadWithSignalsBlocked(Reaper* reaper) {
  sigset_t all, previous;
  sigfillset(&all);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) sigdelset(&all, sig);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  std::thread(Run, reaper).detach();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

Reaper* CreateReaper() {
  auto* reaper = new Reaper;  // lives as long as the process
  reaper->epollFd = epoll_create1(EPOLL_CLOEXEC);
  reaper->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  reaper->timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  if (reaper->epollFd < 0 || reaper->wakeFd < 0 || reaper->timerFd < 0) {
    std::perror("reaper: cannot create its descriptors");
    std::abort();
  }
  for (int fd : {reaper->wakeFd, reaper->timerFd}) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (epoll_ctl(reaper->epollFd, EPOLL_CTL_ADD, fd, &ev) != 0) {
      // Without them children watched by id would never be reported, and
      // hung-up ones never terminated.
      std::perror("reaper: cannot watch its own descriptors");
      std::abort();
    }
  }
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

// Watches a child by its process id, for want of a pidfd.
void WatchByPid(Reaper& reaper, pid_t pid, ExitHandler onExit) {
  {
    std::lock_guard lock(reaper.mutex);
    // Should SIGCHLD not be had, the child is still reaped at the next end
    // of another.
    CatchChildSignal(reaper);
    reaper.byPid.emplace(pid, std::move(onExit));
  }
  // It may have ended before the handler was there to hear of it.
  Wake(reaper.wakeFd);
}

}  // namespace

void WatchChild(pid_t pid, std::function<void(int resultCode)> onExit) {
  Reaper& reaper = TheReaper();
  int pidfd = OpenPidfd(pid);
  if (pidfd < 0) {
    WatchByPid(reaper, pid, std::move(onExit));
    return;
  }
  {
    std::lock_guard lock(reaper.mutex);
    reaper.watches.emplace(pidfd, PidfdWatch{pid, std::move(onExit)});
  }
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = pidfd;
  if (epoll_ctl(reaper.epollFd, EPOLL_CTL_ADD, pidfd, &ev) == 0) return;

  // Could not be watched through its pidfd: watch it by id instead.
  ExitHandler handler;
  {
    std::lock_guard lock(reaper.mutex);
    auto it = reaper.watches.find(pidfd);
    handler = std::move(it->second.onExit);
    reaper.watches.erase(it);
  }
  close(pidfd);
  WatchByPid(reaper, pid, std::move(handler));
}

HangUpStep HangUpChild(pid_t pid, std::chrono::milliseconds grace) {
  Reaper& reaper = TheReaper();
  std::lock_guard lock(reaper.mutex);
  if (pid <= 0 || !IsWatched(reaper, pid)) return HangUpStep::kNotWatched;
  HangUpStep step = HangUpStep::kHungUp;
  if (reaper.escalations.count(pid) != 0) {
    step = Escalate(reaper, pid);  // closed again: the next step now
  } else {
    SignalGroup(pid, SIGHUP);
    reaper.escalations[pid] = Escalation{SIGTERM, Clock::now() + grace, grace};
  }
  ArmTimer(reaper);
  return step;
}

}  // namespace platform::host
