// The frames of a text session's output: the share of each frame spent
// taking it, and the timer that ends a hold or shows a waiting change.
#include "sessions/output_pacing.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "host/timer_deadline.h"

namespace platform::sessions {

OutputPacing::OutputPacing(std::function<void(bool, bool)> onTurn) : onTurn_(std::move(onTurn)) {
  timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (timer_ >= 0) watch_ = pm::WatchDescriptor(timer_, POLLIN, [this](short) { OnTimer(); });
}

OutputPacing::~OutputPacing() {
  if (watch_ != 0) pm::StopWatch(watch_);
  if (timer_ >= 0) close(timer_);
}

void OutputPacing::BeginTake() {
  Clock::time_point now = Clock::now();
  if (now - frameStart_ >= kFrame) {
    frameStart_ = now;
    takenInFrame_ = Clock::duration::zero();
  }
  wakeStart_ = now;
}

bool OutputPacing::MayTake(bool ending) const {
  // Without its timer a session could not be resumed: it is never held.
  if (timer_ < 0) return true;
  Clock::duration spent = Clock::now() - wakeStart_;
  return spent < kTakePerWake && (ending || takenInFrame_ + spent < kTakePerFrame);
}

bool OutputPacing::EndTake(bool more) {
  takenInFrame_ += Clock::now() - wakeStart_;
  if (!more || timer_ < 0 || takenInFrame_ < kTakePerFrame) return false;
  heldUntil_ = frameStart_ + kFrame;
  Arm();
  return true;
}

bool OutputPacing::ShowNow() {
  Clock::time_point now = Clock::now();
  if (now - lastShown_ >= kFrame || timer_ < 0) {
    lastShown_ = now;
    showAt_ = Clock::time_point::max();
    Arm();
    return true;
  }
  showAt_ = lastShown_ + kFrame;
  Arm();
  return false;
}

void OutputPacing::OnTimer() {
  uint64_t expirations;
  while (read(timer_, &expirations, sizeof expirations) < 0 && errno == EINTR) {
  }
  armedAt_ = Clock::time_point::max();  // a one-shot timer
  Clock::time_point now = Clock::now();
  bool resume = heldUntil_ <= now, show = showAt_ <= now;
  if (resume) {
    heldUntil_ = Clock::time_point::max();
    frameStart_ = now;
    takenInFrame_ = Clock::duration::zero();
  }
  if (show) {
    showAt_ = Clock::time_point::max();
    lastShown_ = now;
  }
  Arm();
  if (resume || show) onTurn_(resume, show);
}

void OutputPacing::Arm() {
  Clock::time_point at = std::min(heldUntil_, showAt_);
  if (at == armedAt_ || timer_ < 0) return;
  host::ArmTimerAt(timer_, at);
  armedAt_ = at;
}

}  // namespace platform::sessions
