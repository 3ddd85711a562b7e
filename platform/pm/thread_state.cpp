// What the Presentation Manager keeps for each thread.
#include "pm/thread_state.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::pm {
namespace {

// Every window lookup asks for the calling thread's id, so each thread asks
// the kernel once. A child of fork() is a new thread that inherits the
// forking thread's copy, which it forgets.
thread_local TID t_tid = 0;

void ForgetTidInChild() { t_tid = 0; }

}  // namespace

ThreadState& CurrentThread() {
  thread_local ThreadState state;
  return state;
}

TID CurrentTid() {
  if (t_tid == 0) {
    static const bool registered = pthread_atfork(nullptr, nullptr, ForgetTidInChild) == 0;
    (void)registered;
    t_tid = static_cast<TID>(syscall(SYS_gettid));
  }
  return t_tid;
}

}  // namespace platform::pm
