// The display of this process, and the driver that opens one.
#include "display/display_registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "display/no_display.h"

namespace platform::display {
namespace {

// Keeps the process's one display and the driver that makes it. CurrentDisplay opens the display
// on first use and returns the same object until InstallDisplay replaces it or ReleaseDisplay ends
// it. A driver set while a display is open takes effect at the next opening.
std::mutex g_mutex;
DisplayDriver g_driver;              // under g_mutex
std::unique_ptr<Display> g_display;  // under g_mutex
std::string g_refusal;               // what RefusingDriver's display says

// Runs with g_mutex held, which is not recursive: a driver's open function must not call registry
// functions that lock it.
std::unique_ptr<Display> OpenDisplay() {
  if (g_driver.open != nullptr) return g_driver.open();
  return std::make_unique<NoDisplay>();
}

std::unique_ptr<Display> Refuse() { ExitWithoutDisplay(g_refusal); }

}  // namespace

void ExitWithoutDisplay(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  std::exit(EXIT_FAILURE);
}

DisplayDriver RefusingDriver(std::string why) {
  // A driver is two plain function pointers, which carry no data, so the reason waits here for
  // Refuse.
  g_refusal = std::move(why);
  return DisplayDriver{Refuse, [] { return std::string("none"); }};
}

void SetDisplayDriver(DisplayDriver driver) {
  std::lock_guard lock(g_mutex);
  g_driver = driver;
}

Display& CurrentDisplay() {
  std::lock_guard lock(g_mutex);
  if (!g_display) g_display = OpenDisplay();
  return *g_display;
}

Display* OpenedDisplay() {
  std::lock_guard lock(g_mutex);
  return g_display.get();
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
    // Taken out under the lock but shut down after it, so a slow Shutdown does not block other
    // callers.
    old = std::move(g_display);
  }
  if (old) old->Shutdown();
}

std::string DesktopIdentity() {
  std::lock_guard lock(g_mutex);
  if (g_display) return g_display->DesktopIdentity();
  if (g_driver.desktopIdentity != nullptr) return g_driver.desktopIdentity();
  return NoDisplay::kIdentity;
}

}  // namespace platform::display
