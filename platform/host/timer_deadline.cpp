// Setting a timer descriptor to a moment of the steady clock.
#include "host/timer_deadline.h"

#include <sys/timerfd.h>

#include <algorithm>

namespace platform::host {

void ArmTimerAt(int timerFd, std::chrono::steady_clock::time_point when) {
  itimerspec setting{};
  if (when != std::chrono::steady_clock::time_point::max()) {
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch());
    // Zero would disarm the timer: a moment long past rings at once.
    long long ns = std::max<long long>(1, since.count());
    setting.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
    setting.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
  }
  timerfd_settime(timerFd, TFD_TIMER_ABSTIME, &setting, nullptr);
}

}  // namespace platform::host
