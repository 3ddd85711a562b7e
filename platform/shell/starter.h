// The back end that makes started programs run: the host's processes in the
// programs, a stand-in in tests. DosStartSession and WinStartApp hand it
// each request and keep what it started in the table of running programs.
// Installed the way the display is.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "os2.h"
#include "shell/start_request.h"

namespace platform::shell {

struct StartOutcome {
  APIRET error = NO_ERROR;  // not NO_ERROR: nothing was started
  // The error id WinStartApp sets; none: the one for `error`.
  std::optional<ERRORID> errorId;
  // What DosStartSession returns for a program that was started:
  // NO_ERROR or ERROR_SMG_START_IN_BACKGROUND.
  APIRET startedCode = NO_ERROR;
  PID pid = 0;
  // false: the program's window-list entry comes later (ShowProgramEntry).
  bool entryNow = true;
  // The window the program runs in (a text session's), or NULLHANDLE.
  HWND window = NULLHANDLE;
};

class Starter {
 public:
  virtual ~Starter() = default;
  virtual StartOutcome Start(const StartRequest& request) = 0;
  // Calls `onEnd` once, on any thread, when program `pid` that Start made
  // has ended, with its result code.
  virtual void WatchEnd(PID pid, std::function<void(int resultCode)> onEnd) = 0;
  // Closes program `pid` that Start made, as a terminal's hang-up would
  // (the window list's Close); `window` is the window Start gave it. Its
  // end comes through WatchEnd as any other. false when it no longer runs.
  virtual bool HangUp(PID pid, HWND window) = 0;
};

// The installed back end: the host's unless another was installed.
std::shared_ptr<Starter> CurrentStarter();
// Installs `starter` (nullptr: the host's again). Programs started before
// keep the back end that started them for their end.
void InstallStarter(std::shared_ptr<Starter> starter);

}  // namespace platform::shell
