// _beginthread: threads that a program starts for itself. Each is detached
// (nobody joins it, and it does not keep the process from ending) and runs
// with every asynchronous signal blocked, so that signals reach the main
// thread as they do on the system the programs were written for.
//
// A thread started while the program comes up on the screen is created
// once the first paint is shown (after_first_paint.h): it gets its id at
// once, and what it will wait for waits for it meanwhile. Should it then
// fail to start, it never runs, as a thread that could not be started.
//
// Stack size: the size asked, plus a reserve for the platform's own calls
// that run on the thread (the program's stack budget was made for its own
// frames only), raised to the host's minimum, rounded up to whole pages.
#include <limits.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <new>

#include "host/after_first_paint.h"
#include "host/fault_stack.h"
#include "process.h"
#include "trace/call_trace.h"

namespace {

constexpr size_t kPlatformReserve = 64 * 1024;

struct StartRecord {
  void (*fn)(void*);
  void* arg;
};

// Thread 1 is the main thread; started threads are numbered from 2.
std::atomic<unsigned> g_threadsStarted{0};

int NextThreadId() { return static_cast<int>(g_threadsStarted.fetch_add(1) % (INT_MAX - 1)) + 2; }

size_t PageSize() {
  long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<size_t>(size) : 4096;
}

size_t HostMinimumStack() {
  long size = sysconf(_SC_THREAD_STACK_MIN);
  return size > 0 ? static_cast<size_t>(size) : PTHREAD_STACK_MIN;
}

size_t StackSizeFor(unsigned asked) {
  size_t size = static_cast<size_t>(asked) + kPlatformReserve;
  if (size < HostMinimumStack()) size = HostMinimumStack();
  size_t page = PageSize();
  return (size + page - 1) / page * page;
}

void* RunThread(void* raw) {
  StartRecord record = *static_cast<StartRecord*>(raw);
  delete static_cast<StartRecord*>(raw);
  platform::host::GiveThreadAFaultStack();
  record.fn(record.arg);
  return nullptr;
}

void BlockAsynchronousSignals(sigset_t& set) {
  sigfillset(&set);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&set, sig);
}

// The platform's threads allocate little and seldom: they share the main
// thread's heap instead of each reserving and touching an arena of its own.
void ShareOneHeap() {
  static const bool shared = mallopt(M_ARENA_MAX, 1) == 1;
  (void)shared;
}

bool StartDetached(StartRecord* record, size_t stackSize) {
  ShareOneHeap();
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  bool ok = pthread_attr_setstacksize(&attr, stackSize) == 0;
  if (ok) {
    // The new thread inherits the mask of its creator at creation.
    sigset_t blocked, previous;
    BlockAsynchronousSignals(blocked);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    pthread_t thread;
    ok = pthread_create(&thread, &attr, RunThread, record) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  pthread_attr_destroy(&attr);
  return ok;
}

}  // namespace

int _beginthread(void (*fn)(void*), void* stack_bottom, unsigned stack_size, void* arg) {
  PLATFORM_LOG_CALL("_beginthread", stack_bottom, stack_size, arg);
  if (fn == nullptr) return -1;
  auto* record = new (std::nothrow) StartRecord{fn, arg};
  if (record == nullptr) return -1;
  size_t stackSize = StackSizeFor(stack_size);
  if (platform::host::HeldUntilFirstPaint()) {
    platform::host::RunAfterFirstPaint([record, stackSize] {
      if (!StartDetached(record, stackSize)) delete record;
    });
    return NextThreadId();
  }
  if (!StartDetached(record, stackSize)) {
    delete record;
    return -1;
  }
  return NextThreadId();
}
