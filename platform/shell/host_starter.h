// The host's back end: a started program is a host process.
#pragma once

#include "shell/starter.h"

namespace platform::shell {

class HostStarter : public Starter {
 public:
  // Finds the program, resolves the startup directory and spawns the process.
  StartOutcome Start(const StartRequest& request) override;
  // Through the reaper.
  void WatchEnd(PID pid, std::function<void(int resultCode)> onEnd) override;
};

}  // namespace platform::shell
