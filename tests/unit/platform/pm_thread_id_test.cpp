// The window manager's thread ids: each thread, and the child of a fork,
// answers with its own host thread id, however often it asked before.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "pm/thread_state.h"

namespace {

TID KernelTid() { return static_cast<TID>(syscall(SYS_gettid)); }

TEST(CurrentTid, EveryThreadHasItsOwnId) {
  TID mine = platform::pm::CurrentTid();
  EXPECT_EQ(mine, KernelTid());
  EXPECT_EQ(platform::pm::CurrentTid(), mine);
  TID other = 0, otherKernel = 0;
  std::thread([&] {
    other = platform::pm::CurrentTid();
    otherKernel = KernelTid();
  }).join();
  EXPECT_EQ(other, otherKernel);
  EXPECT_NE(other, mine);
}

TEST(CurrentTid, AForkedChildHasItsOwnId) {
  ASSERT_EQ(platform::pm::CurrentTid(), KernelTid());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(platform::pm::CurrentTid() == KernelTid() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child answered with its parent's id";
}

}  // namespace
