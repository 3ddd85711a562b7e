// The frames of a text session's screen, the bound of one wake-up's
// taking, and the timer that shows a waiting change.
#include "sessions/output_pacing.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "host/timer_deadline.h"
#include "pm/messages.h"

namespace platform::sessions {

OutputPacing::OutputPacing(std::function<void()> onShow) : onShow_(std::move(onShow)) {
  timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (timer_ >= 0) watch_ = pm::WatchDescriptor(timer_, POLLIN, [this](short) { OnTimer(); });
}

OutputPacing::~OutputPacing() {
  if (watch_ != 0) pm::StopWatch(watch_);
  if (timer_ >= 0) close(timer_);
}

void OutputPacing::BeginTake() { wakeStart_ = Clock::now(); }

bool OutputPacing::MayTake() const {
  return Clock::now() - wakeStart_ < kTakePerWake && !pm::MessagesOrInputWaiting();
}

bool OutputPacing::ShowNow() {
  Clock::time_point now = Clock::now();
  // Without its timer a waiting change could never be shown: none waits.
  if (echoAwaited_ || now - lastShown_ >= kFrame || timer_ < 0) {
    echoAwaited_ = false;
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
  bool show = showAt_ <= now;
  if (show) {
    showAt_ = Clock::time_point::max();
    lastShown_ = now;
  }
  Arm();
  if (show) onShow_();
}

void OutputPacing::Arm() {
  if (showAt_ == armedAt_ || timer_ < 0) return;
  host::ArmTimerAt(timer_, showAt_);
  armedAt_ = showAt_;
}

}  // namespace platform::sessions
