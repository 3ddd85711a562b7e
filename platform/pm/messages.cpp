// Messages: WinSendMsg, WinPostMsg, the system's own posts, and the
// receiving side of the message loop.
#include "pm/messages.h"

#include <poll.h>

#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "display/display_registry.h"
#include "os2/winerrors.h"
#include "pm/compositor.h"
#include "pm/descriptor_watch.h"
#include "pm/input_router.h"
#include "pm/last_error.h"
#include "pm/private_messages.h"
#include "pm/system_post.h"
#include "pm/thread_state.h"
#include "pm/typing_pause.h"
#include "pm/window.h"
#include "pm/window_manager.h"
#include "trace/call_trace.h"

namespace platform::pm {
namespace {

// Blocks until the queue, the display or a watched descriptor has
// something, or `limitMillis` passes (false). The handlers of the watched
// descriptors that are ready run before it returns.
bool WaitForWork(int queueFd, int limitMillis) {
  std::vector<pollfd> fds{{queueFd, POLLIN, 0}};
  int displayFd = display::CurrentDisplay().WaitFd();
  if (displayFd >= 0) fds.push_back({displayFd, POLLIN, 0});
  AppendWatchedDescriptors(fds);
  for (;;) {
    int n = poll(fds.data(), fds.size(), limitMillis);
    if (n > 0) {
      RunReadyWatches(fds);
      return true;
    }
    if (n == 0) return false;
    if (errno != EINTR) return true;
  }
}

}  // namespace

MRESULT SendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* w = FindWindow(hwnd);
  if (w == nullptr || w->proc == nullptr) {
    SetLastErrorOfCurrentThread(MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_HWND));
    return nullptr;
  }
  return w->proc(hwnd, msg, mp1, mp2);
}

bool PostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto queue = QueueOfWindow(hwnd);
  if (!queue) {
    SetLastErrorOfCurrentThread(MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_HWND));
    return false;
  }
  return queue->Post(MakeMsg(hwnd, msg, mp1, mp2));
}

bool GetMessage(QMSG& out) {
  auto queue = CurrentThread().queue;
  if (!queue) return false;
  for (;;) {
    // Posted messages come before input.
    if (queue->Take(out)) return out.msg != WM_QUIT;
    if (NextInputMessage(out)) return true;
    ActivateDueWindows();
    ComposeIfDirty();
    // Drawing may have read input ahead.
    if (display::CurrentDisplay().InputQueued()) continue;
    // An action may install another display: ask afresh each time.
    if (display::CurrentDisplay().RunIdleAction()) continue;
    int limit = display::CurrentDisplay().IdleLimitMillis();
    // A window waiting for the typing to pause wakes the loop at its turn;
    // a display waiting on a deadline of its own, at that deadline.
    int turn = MillisUntilNextActivation();
    int again = display::CurrentDisplay().ReadAgainMillis();
    if (again >= 0 && (turn < 0 || again < turn)) turn = again;
    bool forTurn = turn >= 0 && (limit < 0 || turn < limit);
    if (forTurn) limit = turn;
    if (WaitForWork(queue->WakeFd(), limit) || forTurn) continue;
    display::CurrentDisplay().IdleLimitReached();
    out = MakeMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr);
    return false;
  }
}

bool MessagesOrInputWaiting() {
  if (display::CurrentDisplay().InputQueued()) return true;
  auto queue = CurrentThread().queue;
  pollfd fds[2];
  nfds_t count = 0;
  if (queue) fds[count++] = {queue->WakeFd(), POLLIN, 0};
  int displayFd = display::CurrentDisplay().WaitFd();
  if (displayFd >= 0) fds[count++] = {displayFd, POLLIN, 0};
  return count > 0 && poll(fds, count, 0) > 0;
}

bool RequestActivation(HWND hwnd) {
  return PostSystemMsg(hwnd, kActivationRequestMessage, nullptr, nullptr);
}

MRESULT DispatchMessage(const QMSG& msg) {
  if (msg.msg == kSystemCallMessage) {
    // Runs even if the window has gone meanwhile: it only chose the thread.
    std::unique_ptr<std::function<void()>> call(static_cast<std::function<void()>*>(msg.mp1));
    if (*call) (*call)();
    return nullptr;
  }
  Window* w = FindWindow(msg.hwnd);
  if (w == nullptr || w->proc == nullptr) return nullptr;
  if (msg.msg == kActivationRequestMessage) {
    ShowWindow(msg.hwnd, true);
    Activate(msg.hwnd);
    return nullptr;
  }
  auto& thread = CurrentThread();
  std::string saved = thread.keyText;
  thread.keyText = msg.reserved == kFromInput ? TakeInputKeyText() : std::string();
  MRESULT result = w->proc(msg.hwnd, msg.msg, msg.mp1, msg.mp2);
  thread.keyText = std::move(saved);
  Invalidate();
  return result;
}

int PumpMessages() {
  auto queue = CurrentThread().queue;
  if (!queue) return 0;
  int count = 0;
  RunReadyWatchesNow();
  QMSG msg;
  while (queue->Take(msg) || NextInputMessage(msg)) {
    if (msg.msg != WM_QUIT) DispatchMessage(msg);
    ++count;
  }
  // As the loop does before it would block.
  ActivateDueWindows();
  ComposeIfDirty();
  return count;
}

}  // namespace platform::pm

using namespace platform::pm;

BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PLATFORM_LOG_CALL("WinPostMsg", hwnd, msg, mp1, mp2);
  return PostMsg(hwnd, msg, mp1, mp2) ? TRUE : FALSE;
}

MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PLATFORM_LOG_CALL("WinSendMsg", hwnd, msg, mp1, mp2);
  return SendMsg(hwnd, msg, mp1, mp2);
}

BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
                        ULONG msgFilterLast) {
  PLATFORM_LOG_CALL("WinGetMsg", hab, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast);
  if (pqmsg == nullptr) return FALSE;
  return GetMessage(*pqmsg) ? TRUE : FALSE;
}

MRESULT APIENTRY WinDispatchMsg(HAB hab, PQMSG pqmsg) {
  PLATFORM_LOG_CALL("WinDispatchMsg", hab, pqmsg);
  if (pqmsg == nullptr) return nullptr;
  return DispatchMessage(*pqmsg);
}
