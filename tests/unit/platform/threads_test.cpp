// _beginthread: detached threads with the stack asked for, signals left to
// the main thread, and a process that ends normally while such threads (and
// the reaper) still wait.
#include <gtest/gtest.h>
#include <os2.h>
#include <process.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <list>
#include <set>
#include <string>

#include "queues_child_process.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;

// What a started thread saw of itself.
struct ThreadView {
  void* arg = nullptr;
  bool detached = false;
  size_t stackSize = 0;
  sigset_t mask{};
  std::promise<void> done;
};

// Views outlive the tests: a started thread may still be returning from
// its last step when the test that waited for it ends.
ThreadView& NewView() {
  static std::list<ThreadView> views;
  return views.emplace_back();
}

void Observe(void* raw) {
  auto* view = static_cast<ThreadView*>(raw);
  view->arg = raw;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    int state = 0;
    pthread_attr_getdetachstate(&attr, &state);
    view->detached = state == PTHREAD_CREATE_DETACHED;
    pthread_attr_getstacksize(&attr, &view->stackSize);
    pthread_attr_destroy(&attr);
  }
  pthread_sigmask(SIG_BLOCK, nullptr, &view->mask);
  // The program's own frames: most of an 8000-byte budget.
  volatile char frame[6000];
  std::memset(const_cast<char*>(frame), 1, sizeof frame);
  view->done.set_value();
}

struct StackCase {
  unsigned asked;
};

class BeginThread : public ::testing::TestWithParam<StackCase> {};

TEST_P(BeginThread, RunsTheFunctionWithItsArgumentOnADetachedThreadWithTheStackAsked) {
  ThreadView& view = NewView();
  auto done = view.done.get_future();
  int tid = _beginthread(Observe, nullptr, GetParam().asked, &view);
  ASSERT_GT(tid, 0);
  ASSERT_EQ(done.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(view.arg, &view);
  EXPECT_TRUE(view.detached);
  EXPECT_GE(view.stackSize, GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(Stacks, BeginThread,
                         ::testing::Values(StackCase{8000}, StackCase{0}, StackCase{1},
                                           StackCase{8192}, StackCase{1024 * 1024}));

TEST(BeginThreadSignals, AsynchronousSignalsAreLeftToTheMainThread) {
  ThreadView& view = NewView();
  auto done = view.done.get_future();
  ASSERT_GT(_beginthread(Observe, nullptr, 8000, &view), 0);
  ASSERT_EQ(done.wait_for(kPatience), std::future_status::ready);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCHLD, SIGUSR1})
    EXPECT_EQ(sigismember(&view.mask, sig), 1) << strsignal(sig);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
    EXPECT_EQ(sigismember(&view.mask, sig), 0) << strsignal(sig);
  sigset_t mine;
  pthread_sigmask(SIG_BLOCK, nullptr, &mine);
  EXPECT_EQ(sigismember(&mine, SIGWINCH), 0) << "the starting thread's mask is unchanged";
}

TEST(BeginThreadIds, EveryThreadGetsItsOwnPositiveId) {
  std::set<int> ids;
  for (int i = 0; i < 20; ++i) {
    ThreadView& view = NewView();
    auto done = view.done.get_future();
    int tid = _beginthread(Observe, nullptr, 8000, &view);
    ASSERT_GT(tid, 0);
    ASSERT_EQ(done.wait_for(kPatience), std::future_status::ready);
    ids.insert(tid);
  }
  EXPECT_EQ(ids.size(), 20u);
}

TEST(BeginThreadIds, NoFunctionIsRefused) {
  EXPECT_EQ(_beginthread(nullptr, nullptr, 8000, nullptr), -1);
}

// ------------------------------------------------------------ process exit

// The helper leaves a started thread waiting on a queue and the reaper
// waiting for a child, then returns from main.
TEST(BeginThreadExit, TheProcessEndsNormallyWhileItsThreadsAndTheReaperWait) {
  queues_test::ChildProcess helper(queues_test::kThreadHolder, {});
  ASSERT_TRUE(helper.Started());
  EXPECT_EQ(helper.ReadReport(), std::optional<std::string>("waiting"));
  auto status = helper.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "the process did not end";
  EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
