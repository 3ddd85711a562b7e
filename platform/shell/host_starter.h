// The host's back end: a started program is a host process.
#pragma once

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

 private:
  std::mutex windowsMutex_;
  std::map<PID, HWND> windows_;  // session windows whose end is not watched yet
};

}  // namespace platform::shell
