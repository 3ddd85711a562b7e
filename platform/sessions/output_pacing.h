// The pace at which a text session shows its screen. Its program's output
// is taken as fast as it can be parsed; what is paced is the drawing and
// the length of one wake-up. While the screen keeps changing it is shown
// at most once a frame, and the last state always shows; a change after a
// quiet frame, or the first change after a key was sent to the program
// (its echo), shows at once. One wake-up takes output for a bounded time
// and stops as soon as a message or the user's input waits, so neither
// ever waits behind a flood. A timer (a timerfd watched in the thread's
// message loop) is armed only while a change waits for its frame: an idle
// session costs nothing.
#pragma once

#include <chrono>
#include <functional>

#include "pm/descriptor_watch.h"

namespace platform::sessions {

class OutputPacing {
 public:
  using Clock = std::chrono::steady_clock;

  // Thirty screens a second: scrolling text looks fluid, and the real
  // terminal is not sent more than it can show.
  static constexpr Clock::duration kFrame = std::chrono::milliseconds(33);
  // At most this long in one wake-up of the loop, so that the other
  // sessions, the keys and the messages that came meanwhile wait no longer.
  static constexpr Clock::duration kTakePerWake = std::chrono::milliseconds(2);

  // `onShow` is called on the thread when a waiting change may be shown.
  explicit OutputPacing(std::function<void()> onShow);
  ~OutputPacing();
  OutputPacing(const OutputPacing&) = delete;
  OutputPacing& operator=(const OutputPacing&) = delete;

  // One wake-up's taking: BeginTake, then MayTake before each read.
  void BeginTake();
  // False once the wake-up's time is spent, or a message or input waits.
  bool MayTake() const;

  // A key was sent to the program: the next change is its echo.
  void KeySent() { echoAwaited_ = true; }

  // The screen changed: true when it may be shown now; otherwise onShow
  // comes when it may.
  bool ShowNow();

 private:
  void OnTimer();
  void Arm();

  std::function<void()> onShow_;
  int timer_ = -1;
  pm::WatchId watch_ = 0;
  Clock::time_point wakeStart_{};
  Clock::time_point lastShown_{};
  Clock::time_point showAt_ = Clock::time_point::max();
  Clock::time_point armedAt_ = Clock::time_point::max();
  bool echoAwaited_ = false;
};

}  // namespace platform::sessions
