// The back end installed for starting programs.
#include "shell/starter.h"

#include <mutex>
#include <utility>

#include "shell/host_starter.h"

namespace platform::shell {
namespace {

std::mutex g_mutex;
std::shared_ptr<Starter> g_installed;  // under g_mutex

}  // namespace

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
