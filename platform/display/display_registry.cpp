// The display of this process: installed by a test, or else the terminal,
// opened on first use and released by WinTerminate.
#include <memory>
#include <mutex>

#include "display/display.h"
#include "display/terminal_factory.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::unique_ptr<Display> g_display;

}  // namespace

Display& CurrentDisplay() {
  std::lock_guard lock(g_mutex);
  if (!g_display) g_display = CreateTerminalDisplay();
  return *g_display;
}

void InstallDisplay(std::unique_ptr<Display> display) {
  std::lock_guard lock(g_mutex);
  if (g_display) g_display->Shutdown();
  g_display = std::move(display);
}

void ReleaseDisplay() {
  std::unique_ptr<Display> old;
  {
    std::lock_guard lock(g_mutex);
    old = std::move(g_display);
  }
  if (old) old->Shutdown();
}

}  // namespace platform
