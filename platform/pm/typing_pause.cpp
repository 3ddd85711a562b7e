// Deferred activation of windows that appear while the user is typing.
// The pause that ends typing is the display's.
#include "pm/typing_pause.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "display/display_registry.h"
#include "pm/compositor.h"
#include "pm/window.h"
#include "pm/window_list_popup.h"
#include "pm/window_manager.h"

namespace platform::pm {
namespace {

using Clock = std::chrono::steady_clock;

struct Waiting {
  HWND top;
  HWND focus;
};

struct TypingState {
  bool typing = false;
  Clock::time_point lastKey{};
  std::vector<Waiting> waiting;  // oldest first
};

TypingState& State() {
  thread_local TypingState state;
  return state;
}

Clock::duration Pause() {
  return std::chrono::milliseconds(std::max(0, display::CurrentDisplay().TypingPauseMillis()));
}

bool Typing() {
  const TypingState& s = State();
  return s.typing && Clock::now() - s.lastKey < Pause();
}

void Give(const Waiting& w) {
  if (FindWindow(w.top) == nullptr || !IsVisible(w.top)) return;
  Activate(w.top);
  if (w.focus != NULLHANDLE && FindWindow(w.focus) != nullptr) SetFocus(w.focus);
}

// True when the focus is on one of the items of `top` (the user clicked
// one, say), not on the window itself as a plain activation leaves it.
bool FocusWithin(HWND top) {
  HWND focus = Focus();
  return focus != NULLHANDLE && focus != top && TopLevelOf(focus) == top;
}

// Hands every waiting window its activation, oldest first, so that the
// newest ends on top with the focus. A window that went away, or whose
// items the user went to in the meantime, is passed over.
void GiveAll() {
  std::vector<Waiting> waiting = std::move(State().waiting);
  State().waiting.clear();
  for (const Waiting& w : waiting)
    if (ActiveWindow() != w.top || !FocusWithin(w.top)) Give(w);
}

}  // namespace

// The window that keeps a new one behind it for now (`except` left out):
// a full-screen session while it owns the screen, or the window list while
// the user has it open.
HWND Holder(HWND except = NULLHANDLE) {
  HWND front = FullScreenInFront(except);
  if (front != NULLHANDLE) return front;
  HWND list = WindowListPopup();
  return list != except ? list : NULLHANDLE;
}

bool Held() { return Holder() != NULLHANDLE; }

void NoteKey(bool typing) {
  TypingState& s = State();
  if (!typing && !s.waiting.empty() && !Held()) GiveAll();
  s.typing = typing;
  s.lastKey = Clock::now();
}

void ActivateWhenTypingPauses(HWND top, HWND focus) {
  HWND holder = Holder(top);
  if (holder != NULLHANDLE) {
    PlaceBelow(top, holder);
    State().waiting.push_back(Waiting{top, focus});
    return;
  }
  if (!Typing()) {
    Give(Waiting{top, focus});
    return;
  }
  BringToTop(top);
  State().waiting.push_back(Waiting{top, focus});
}

bool ActivateDueWindows() {
  if (State().waiting.empty() || Typing() || Held()) return false;
  GiveAll();
  return true;
}

int MillisUntilNextActivation() {
  const TypingState& s = State();
  if (s.waiting.empty() || Held()) return -1;  // held: the next switch wakes the loop
  if (!Typing()) return 0;
  auto left = s.lastKey + Pause() - Clock::now();
  // Rounded up, so that the wake-up never comes before the pause is over.
  auto millis = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::max<decltype(millis)>(0, millis));
}

}  // namespace platform::pm
