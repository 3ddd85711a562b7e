// The host's back end: a started program is a host process.
#pragma once

#include <chrono>
#include <map>
#include <mutex>

#include "shell/starter.h"

namespace platform::shell {

class HostStarter : public Starter {
 public:
  ~HostStarter() override;
  // Finds the program, resolves the startup directory and spawns the process.
  StartOutcome Start(const StartRequest& request) override;
  // Through the reaper.
  void WatchEnd(PID pid, std::function<void(int resultCode)> onEnd) override;
  // A session's window closes, so that its terminal hangs up; the program
  // gets SIGHUP, SIGTERM if it still runs after kHangUpGrace, and SIGKILL
  // after a second grace. Closed again, it gets the next of them at once.
  bool HangUp(PID pid, HWND window) override;

  static constexpr std::chrono::milliseconds kHangUpGrace{3000};

 private:
  std::mutex windowsMutex_;
  std::map<PID, HWND> windows_;  // session windows whose end is not watched yet
};

}  // namespace platform::shell
