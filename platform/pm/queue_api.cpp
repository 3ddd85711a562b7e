// Creating and destroying a thread's message queue.
#include <errno.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "os2/windows.h"
#include "os2/winerrors.h"
#include "pm/last_error.h"
#include "pm/thread_state.h"
#include "pm/window.h"
#include "trace/call_trace.h"

namespace platform::pm {
namespace {

// The size of a queue created with 0 ("the system's default").
constexpr size_t kDefaultQueueSize = 100;
// Message queue handles count up from here, in a range of their own.
constexpr HMQ kFirstQueueHandle = 0x51000001;
std::atomic<HMQ> g_nextHmq{kFirstQueueHandle};

}  // namespace
}  // namespace platform::pm

using namespace platform::pm;

HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG cmsg) {
  PLATFORM_LOG_CALL("WinCreateMsgQueue", hab, cmsg);
  auto& thread = CurrentThread();
  if (thread.queue) return thread.hmq;
  if (cmsg < 0) {
    SetLastErrorOfCurrentThread(MAKEERRORID(SEVERITY_ERROR, PMERR_PARAMETER_OUT_OF_RANGE));
    return NULLHANDLE;
  }
  size_t size = cmsg == 0 ? kDefaultQueueSize : static_cast<size_t>(cmsg);
  auto queue = std::make_shared<MessageQueue>(size);
  if (queue->WakeFd() < 0) {
    // Without its wake-up descriptor no post would ever wake the thread.
    std::fprintf(stderr, "%s: cannot create a message queue: %s\n", program_invocation_short_name,
                 std::strerror(errno));
    return NULLHANDLE;
  }
  thread.queue = std::move(queue);
  thread.hmq = g_nextHmq++;
  return thread.hmq;
}

BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq) {
  PLATFORM_LOG_CALL("WinDestroyMsgQueue", hmq);
  auto& thread = CurrentThread();
  if (hmq == NULLHANDLE || hmq != thread.hmq) {
    SetLastErrorOfCurrentThread(MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_HMQ));
    return FALSE;
  }
  // The thread's windows go with its queue; each hears WM_DESTROY.
  for (HWND hwnd : TopLevelWindowsOfThread()) DestroyWindow(hwnd);
  thread.queue->Close();
  thread.queue.reset();
  thread.hmq = NULLHANDLE;
  return TRUE;
}

HAB APIENTRY WinQueryAnchorBlock(HWND hwnd) {
  PLATFORM_LOG_CALL("WinQueryAnchorBlock", hwnd);
  if (hwnd == HWND_DESKTOP) return CurrentThread().hab;
  Window* w = FindWindow(hwnd);
  return w == nullptr ? NULLHANDLE : CurrentThread().hab;
}
