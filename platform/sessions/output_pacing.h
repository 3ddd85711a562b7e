// The pace at which a text session takes its program's output and shows
// its screen. While output keeps coming, the session takes it for a few
// milliseconds of each frame and is then held until the next frame (the
// program blocks on its full pty meanwhile), and the changed screen is
// shown at most once a frame; output that comes after a quiet frame is
// taken and shown at once. A timer (a timerfd watched in the thread's
// message loop) is armed only while a session is held or a change waits for
// its frame: an idle session costs nothing.
#pragma once

#include <chrono>
#include <functional>

#include "pm/descriptor_watch.h"

namespace platform::sessions {

class OutputPacing {
 public:
  using Clock = std::chrono::steady_clock;

  // Thirty screens a second: scrolling text looks fluid, and a change never
  // waits longer than a typed key's echo may take without being noticed.
  static constexpr Clock::duration kFrame = std::chrono::milliseconds(33);
  // Of each frame, at most this long goes to taking one session's output:
  // a program that writes without pause costs about a fifth of a processor.
  static constexpr Clock::duration kTakePerFrame = std::chrono::milliseconds(6);
  // At most this long in one wake-up of the loop, so that the keys and
  // messages that came meanwhile wait no longer.
  static constexpr Clock::duration kTakePerWake = std::chrono::milliseconds(2);

  // `onTurn(resume, show)` is called on the thread when the held session
  // may take output again (`resume`) or a waiting change may be shown
  // (`show`).
  explicit OutputPacing(std::function<void(bool resume, bool show)> onTurn);
  ~OutputPacing();
  OutputPacing(const OutputPacing&) = delete;
  OutputPacing& operator=(const OutputPacing&) = delete;

  // One wake-up's taking: BeginTake, MayTake before each read, EndTake.
  void BeginTake();
  // False once the wake-up's time, or unless `ending` the frame's, is spent.
  bool MayTake(bool ending = false) const;
  // `more`: output is still waiting. True when the session is to be held
  // (read no more) until onTurn resumes it.
  bool EndTake(bool more);

  // The screen changed: true when it may be shown now; otherwise onTurn
  // comes when it may.
  bool ShowNow();

 private:
  void OnTimer();
  void Arm();

  std::function<void(bool, bool)> onTurn_;
  int timer_ = -1;
  pm::WatchId watch_ = 0;
  Clock::time_point frameStart_{};
  Clock::duration takenInFrame_{};
  Clock::time_point wakeStart_{};
  Clock::time_point lastShown_{};
  Clock::time_point heldUntil_ = Clock::time_point::max();
  Clock::time_point showAt_ = Clock::time_point::max();
  Clock::time_point armedAt_ = Clock::time_point::max();
};

}  // namespace platform::sessions
