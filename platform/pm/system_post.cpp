// The system's own posts: never refused for a full queue.
#include "pm/system_post.h"

#include <memory>
#include <utility>

#include "pm/messages.h"
#include "pm/private_messages.h"
#include "pm/window.h"

namespace platform::pm {

bool PostSystemMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto queue = QueueOfWindow(hwnd);
  return queue && queue->PostSystem(MakeMsg(hwnd, msg, mp1, mp2));
}

bool PostSystemCall(HWND hwnd, std::function<void()> call) {
  auto held = std::make_unique<std::function<void()>>(std::move(call));
  if (!PostSystemMsg(hwnd, kSystemCallMessage, held.get(), nullptr)) return false;
  held.release();  // the message owns it now
  return true;
}

}  // namespace platform::pm
