// Starting programs as host processes: the program looked up, its
// arguments split, its environment block and directory applied, then the
// spawn; the reaper reports its end.
#include "shell/host_starter.h"

#include <mutex>
#include <string>

#include "host/drives.h"
#include "host/reaper.h"
#include "host/spawn_launch.h"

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

std::mutex g_mutex;
std::shared_ptr<Starter> g_installed;

}  // namespace

StartOutcome HostStarter::Start(const StartRequest& request) {
  StartOutcome outcome;
  host::LaunchRequest launch;
  launch.program = request.program;
  launch.parameters = request.parameters;
  launch.environment = request.environment;
  outcome.error = HostDirectoryOf(request.startupDir, launch.directory);
  if (outcome.error != NO_ERROR) return outcome;
  host::SpawnResult spawned = host::LaunchProgram(launch);
  outcome.error = spawned.error;
  if (outcome.error == NO_ERROR) outcome.pid = static_cast<PID>(spawned.pid);
  return outcome;
}

void HostStarter::WatchEnd(PID pid, std::function<void(int resultCode)> onEnd) {
  host::WatchChild(static_cast<pid_t>(pid), std::move(onEnd));
}

std::shared_ptr<Starter> CurrentStarter() {
  // Lives as long as the process: the reaper may still report to it.
  static auto* host = new std::shared_ptr<Starter>(std::make_shared<HostStarter>());
  std::lock_guard lock(g_mutex);
  return g_installed ? g_installed : *host;
}

void InstallStarter(std::shared_ptr<Starter> starter) {
  std::lock_guard lock(g_mutex);
  g_installed = std::move(starter);
}

}  // namespace platform::shell
