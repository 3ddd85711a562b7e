// Starting programs as host processes: the program looked up, its
// arguments split, its environment block and directory applied, then the
// spawn; the reaper reports its end. A text session's program runs on a
// pty of its own, shown in a session window; when it ends, the window
// closes before the end is reported.
#include "shell/host_starter.h"

#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "host/drives.h"
#include "host/pty.h"
#include "host/reaper.h"
#include "host/spawn_launch.h"
#include "sessions/session_window.h"
#include "sessions/terminal_emulator.h"

namespace platform::shell {
namespace {

// The host directory to start in: the startup directory on the drives, or
// the current directory of the current drive when there is none.
APIRET HostDirectoryOf(const char* startupDir, std::string& hostPath) {
  if (startupDir == nullptr || startupDir[0] == '\0') {
    hostPath = host::CurrentHostDirectory();
    return NO_ERROR;
  }
  if (host::ResolveDrivePath(startupDir, hostPath) != NO_ERROR) return ERROR_PATH_NOT_FOUND;
  return NO_ERROR;
}

// The program of a session hung up: SIGHUP, then SIGTERM and SIGKILL
// after the graces; the first one closes its window.
bool HangUpProgram(PID pid, HWND window) {
  host::HangUpStep step = host::HangUpChild(static_cast<pid_t>(pid), HostStarter::kHangUpGrace);
  if (step == host::HangUpStep::kNotWatched) return false;
  // The first close closes the window; a further one only hurries the end.
  if (step == host::HangUpStep::kHungUp && window != NULLHANDLE) sessions::PostSessionEnded(window);
  return true;
}

}  // namespace

HostStarter::~HostStarter() = default;

StartOutcome HostStarter::Start(const StartRequest& request) {
  StartOutcome outcome;
  host::LaunchRequest launch;
  launch.program = request.program;
  launch.parameters = request.parameters;
  launch.environment = request.environment;
  outcome.error = HostDirectoryOf(request.startupDir, launch.directory);
  if (outcome.error != NO_ERROR) return outcome;
  // A text session needs a thread that shows its window and reads its
  // pty: the calling thread's message loop. Without one it starts
  // detached, as every other type does.
  host::PtyPair pty;
  int cols = 0, rows = 0;
  bool fullScreen = request.presentation == Presentation::kFullScreen;
  bool text = request.presentation != Presentation::kDetached && sessions::CanShowSessions();
  if (text) {
    sessions::NewSessionSize(fullScreen, cols, rows);
    if (!host::OpenPty(cols, rows, pty)) {
      outcome.error = host::ErrorOfSpawnErrno(errno);
      return outcome;
    }
    launch.terminal = pty.slavePath;
    launch.terminalType = sessions::kTerminalType;
  }
  host::SpawnResult spawned = host::LaunchProgram(launch);
  outcome.error = spawned.error;
  if (outcome.error != NO_ERROR) {
    if (pty.master >= 0) close(pty.master);
    return outcome;
  }
  outcome.pid = static_cast<PID>(spawned.pid);
  if (text) {
    // The window is titled with the program text as given.
    std::string title = request.program != nullptr ? request.program : "";
    // The desktop's close button of the window hangs the program up, as
    // the window list's close does.
    PID pid = outcome.pid;
    outcome.window =
        sessions::OpenSessionWindow(title, pty.master, cols, rows, fullScreen, request.foreground,
                                    [pid](HWND frame) { return HangUpProgram(pid, frame); });
    if (outcome.window == NULLHANDLE) close(pty.master);  // the program's terminal hangs up
    std::lock_guard lock(windowsMutex_);
    windows_[outcome.pid] = outcome.window;
  }
  return outcome;
}

void HostStarter::WatchEnd(PID pid, std::function<void(int resultCode)> onEnd) {
  HWND window = NULLHANDLE;
  {
    std::lock_guard lock(windowsMutex_);
    auto it = windows_.find(pid);
    if (it != windows_.end()) {
      window = it->second;
      windows_.erase(it);
    }
  }
  host::WatchChild(static_cast<pid_t>(pid), [window, onEnd = std::move(onEnd)](int resultCode) {
    if (window != NULLHANDLE) sessions::PostSessionEnded(window);
    onEnd(resultCode);
  });
}

bool HostStarter::HangUp(PID pid, HWND window) { return HangUpProgram(pid, window); }

}  // namespace platform::shell
