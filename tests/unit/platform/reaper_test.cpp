// The reaper: every child handed to it is reaped once, at once, and its
// result code reported on the reaper thread.
#include "host/reaper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::host::HangUpChild;
using platform::host::WatchChild;

// Bounds every wait of these tests; reports normally arrive at once.
constexpr auto kPatience = 30s;

// Collects the reports of the children it watches. The state is shared with
// the handlers, so that a report arriving after a failed test finds it.
class Reports {
 public:
  void Watch(pid_t pid) {
    WatchChild(pid, [state = state_, pid](int resultCode) {
      std::lock_guard lock(state->mutex);
      state->results[pid].push_back(resultCode);
      state->threads[pid] = std::this_thread::get_id();
      state->changed.notify_all();
    });
  }

  // Waits until `count` children have been reported; false if they are not.
  bool WaitForChildren(size_t count) {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, kPatience,
                                    [&] { return state_->results.size() >= count; });
  }

  std::vector<int> ResultsOf(pid_t pid) {
    std::lock_guard lock(state_->mutex);
    return state_->results[pid];
  }

  std::thread::id ThreadOf(pid_t pid) {
    std::lock_guard lock(state_->mutex);
    return state_->threads[pid];
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<pid_t, std::vector<int>> results;
    std::map<pid_t, std::thread::id> threads;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A pipe whose write end, once closed, ends the children waiting on it.
struct Gate {
  int fds[2] = {-1, -1};
  Gate() { EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0); }
  ~Gate() { Open(); }
  void Open() {
    for (int& fd : fds) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
  }
  // In a child: waits until the gate opens, then ends with `code`.
  [[noreturn]] void WaitThenExit(int code) {
    close(fds[1]);
    char c;
    while (read(fds[0], &c, 1) < 0 && errno == EINTR) {
    }
    _exit(code);
  }
};

pid_t ForkExiting(int code) {
  pid_t pid = fork();
  if (pid == 0) _exit(code);
  return pid;
}

bool IsReaped(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == -1 && errno == ECHILD; }

struct ExitCase {
  int code;
};

class ReaperExitCode : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ReaperExitCode, ReportsTheExitStatusAndLeavesNoZombie) {
  Reports reports;
  pid_t pid = ForkExiting(GetParam().code);
  ASSERT_GT(pid, 0);
  reports.Watch(pid);
  ASSERT_TRUE(reports.WaitForChildren(1));
  EXPECT_EQ(reports.ResultsOf(pid), std::vector<int>{GetParam().code});
  EXPECT_NE(reports.ThreadOf(pid), std::this_thread::get_id());
  EXPECT_TRUE(IsReaped(pid));
}

INSTANTIATE_TEST_SUITE_P(Codes, ReaperExitCode,
                         ::testing::Values(ExitCase{0}, ExitCase{3}, ExitCase{255}));

struct SignalCase {
  int signal;
};

class ReaperSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(ReaperSignal, ReportsOneHundredTwentyEightPlusTheSignal) {
  Gate gate;
  Reports reports;
  pid_t pid = fork();
  if (pid == 0) gate.WaitThenExit(0);
  ASSERT_GT(pid, 0);
  reports.Watch(pid);
  kill(pid, GetParam().signal);
  ASSERT_TRUE(reports.WaitForChildren(1));
  EXPECT_EQ(reports.ResultsOf(pid), std::vector<int>{128 + GetParam().signal});
  EXPECT_TRUE(IsReaped(pid));
}

INSTANTIATE_TEST_SUITE_P(Signals, ReaperSignal,
                         ::testing::Values(SignalCase{SIGKILL}, SignalCase{SIGTERM},
                                           SignalCase{SIGINT}));

TEST(Reaper, ReportsAChildThatEndedBeforeItWasHandedOver) {
  Reports reports;
  pid_t pid = ForkExiting(7);
  ASSERT_GT(pid, 0);
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, pid, &info, WEXITED | WNOWAIT), 0);  // ended, not reaped
  reports.Watch(pid);
  ASSERT_TRUE(reports.WaitForChildren(1));
  EXPECT_EQ(reports.ResultsOf(pid), std::vector<int>{7});
  EXPECT_TRUE(IsReaped(pid));
}

TEST(Reaper, ReportsEveryOneOfManyChildrenEndingTogetherExactlyOnce) {
  constexpr int kChildren = 200;
  Gate gate;
  Reports reports;
  std::vector<pid_t> pids;
  for (int i = 0; i < kChildren; ++i) {
    pid_t pid = fork();
    if (pid == 0) gate.WaitThenExit(i % 256);
    ASSERT_GT(pid, 0);
    pids.push_back(pid);
    reports.Watch(pid);
  }
  gate.Open();  // every child ends now
  ASSERT_TRUE(reports.WaitForChildren(kChildren));
  for (int i = 0; i < kChildren; ++i) {
    EXPECT_EQ(reports.ResultsOf(pids[i]), std::vector<int>{i % 256}) << "child " << i;
    EXPECT_TRUE(IsReaped(pids[i])) << "child " << i;
  }
}

TEST(Reaper, LeavesChildrenItWasNotGivenToWhoeverWaitsForThem) {
  Reports reports;
  pid_t watched = ForkExiting(1);
  pid_t other = ForkExiting(9);
  ASSERT_GT(watched, 0);
  ASSERT_GT(other, 0);
  reports.Watch(watched);
  ASSERT_TRUE(reports.WaitForChildren(1));
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 9);
}

TEST(Reaper, GoesOnReportingAfterAHandlerThrows) {
  pid_t throwing = ForkExiting(1);
  ASSERT_GT(throwing, 0);
  WatchChild(throwing, [](int) { throw std::runtime_error("handler failed"); });
  Reports reports;
  pid_t next = ForkExiting(2);
  ASSERT_GT(next, 0);
  reports.Watch(next);
  ASSERT_TRUE(reports.WaitForChildren(1));
  EXPECT_EQ(reports.ResultsOf(next), std::vector<int>{2});
}

// While the descriptor limit is reached no pidfd can be had: the children
// watched then are still reported with their own codes and reaped, like
// those watched once descriptors are free again.
TEST(Reaper, ReportsAndReapsChildrenWatchedWithoutADescriptorToSpare) {
  constexpr int kChildren = 40;
  Reports reports;
  pid_t first = ForkExiting(0);  // the reaper's own descriptors exist from here on
  ASSERT_GT(first, 0);
  reports.Watch(first);
  ASSERT_TRUE(reports.WaitForChildren(1));

  Gate gate;
  std::vector<pid_t> pids;
  for (int i = 0; i < kChildren; ++i) {
    pid_t pid = fork();
    if (pid == 0) gate.WaitThenExit(10 + i);
    ASSERT_GT(pid, 0);
    pids.push_back(pid);
  }
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  int lowestFree = dup(0);
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  ASSERT_LT(dup(0), 0) << "the limit leaves a descriptor free";
  for (int i = 0; i < kChildren / 2; ++i) reports.Watch(pids[i]);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  for (int i = kChildren / 2; i < kChildren; ++i) reports.Watch(pids[i]);

  gate.Open();
  ASSERT_TRUE(reports.WaitForChildren(1 + kChildren));
  for (int i = 0; i < kChildren; ++i) {
    EXPECT_EQ(reports.ResultsOf(pids[i]), std::vector<int>{10 + i}) << "child " << i;
    EXPECT_TRUE(IsReaped(pids[i])) << "child " << i;
  }
}

TEST(Reaper, ReportsAnUnknownResultForAProcessThatIsGone) {
  Reports reports;
  pid_t pid = ForkExiting(0);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(waitpid(pid, nullptr, 0), pid);  // reaped before it is handed over
  reports.Watch(pid);
  ASSERT_TRUE(reports.WaitForChildren(1));
  EXPECT_EQ(reports.ResultsOf(pid), std::vector<int>{-1});
}

// Hang-up: SIGHUP to the child's process group at once, SIGTERM after the
// grace only if it is still there, SIGKILL after a second grace; each
// further hang-up takes the next step at once.
using platform::host::HangUpStep;

struct HangUpCase {
  const char* name;
  std::vector<int> ignored;       // the signals the child ignores
  std::vector<HangUpStep> steps;  // one hang-up each, one after the other
  std::chrono::milliseconds grace;
  int expected;
  int gracesAtLeast;  // how many graces pass before the end
};

class ReaperHangUp : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(ReaperHangUp, HangsUpThenTerminatesThenKillsWhatIsLeft) {
  const HangUpCase& c = GetParam();
  Gate gate;
  Reports reports;
  int ready[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();  // a group of its own, as a started program has
    for (int signo : c.ignored) signal(signo, SIG_IGN);
    (void)!write(ready[1], "r", 1);
    gate.WaitThenExit(0);
  }
  ASSERT_GT(pid, 0);
  close(ready[1]);
  char ch;
  ASSERT_EQ(read(ready[0], &ch, 1), 1);
  close(ready[0]);
  reports.Watch(pid);
  auto before = std::chrono::steady_clock::now();
  for (HangUpStep step : c.steps) EXPECT_EQ(HangUpChild(pid, c.grace), step);
  ASSERT_TRUE(reports.WaitForChildren(1));
  auto took = std::chrono::steady_clock::now() - before;
  EXPECT_EQ(reports.ResultsOf(pid), std::vector<int>{c.expected});
  EXPECT_GE(took, c.grace * c.gracesAtLeast);
  // The steps taken at once did not wait for the grace they skipped.
  if (c.steps.size() > 1) {
    EXPECT_LT(took, c.grace);
  }
  EXPECT_TRUE(IsReaped(pid));
  EXPECT_EQ(HangUpChild(pid, c.grace), HangUpStep::kNotWatched)
      << "a reaped child is never signalled";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaperHangUp,
    ::testing::Values(
        HangUpCase{"EndsOnHangUp", {}, {HangUpStep::kHungUp}, 200ms, 128 + SIGHUP, 0},
        HangUpCase{"IgnoresHangUp", {SIGHUP}, {HangUpStep::kHungUp}, 200ms, 128 + SIGTERM, 1},
        HangUpCase{"IgnoresHangUpAndTerminate",
                   {SIGHUP, SIGTERM},
                   {HangUpStep::kHungUp},
                   200ms,
                   128 + SIGKILL,
                   2},
        HangUpCase{"ClosedAgainTerminatesAtOnce",
                   {SIGHUP},
                   {HangUpStep::kHungUp, HangUpStep::kTerminated},
                   20s,
                   128 + SIGTERM,
                   0},
        HangUpCase{"ClosedThriceKillsAtOnce",
                   {SIGHUP, SIGTERM},
                   {HangUpStep::kHungUp, HangUpStep::kTerminated, HangUpStep::kKilled},
                   20s,
                   128 + SIGKILL,
                   0}),
    [](const auto& info) { return info.param.name; });

TEST(Reaper, HangsUpOnlyChildrenItWatches) {
  for (pid_t pid : {getpid(), pid_t{0}, pid_t{-1}}) {
    EXPECT_EQ(HangUpChild(pid, 10ms), HangUpStep::kNotWatched) << pid;
  }
}

}  // namespace
