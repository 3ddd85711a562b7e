/*
 * Replaces Xlib's default handlers, which would end the process. Protocol errors reach a
 * process-wide handler that keeps the codes already seen under a mutex and prints only the first
 * error of each code. A lost connection sets a flag owned by the caller instead, through an exit
 * handler that has to be set for each display.
 */
#include "display/x11/x_errors.h"

#include <array>
#include <bitset>
#include <cerrno>
#include <cstdio>
#include <mutex>

namespace platform::display::x11 {
namespace {

// The core protocol's errors, by code.
constexpr std::array<const char*, 18> kErrorNames{
    "Success",   "BadRequest", "BadValue",    "BadWindow",   "BadPixmap", "BadAtom",
    "BadCursor", "BadFont",    "BadMatch",    "BadDrawable", "BadAccess", "BadAlloc",
    "BadColor",  "BadGC",      "BadIDChoice", "BadName",     "BadLength", "BadImplementation",
};

std::mutex logged_mutex;
std::bitset<256> logged;

int LogError(::Display* /*display*/, XErrorEvent* event) {
  bool first = false;
  {
    // The lock covers only the test and the set, so writing to stderr does not hold up other
    // threads, and two threads with the same code still print one line.
    std::lock_guard<std::mutex> lock(logged_mutex);
    first = !logged.test(event->error_code);
    logged.set(event->error_code);
  }
  if (first) {
    std::string line = ErrorLine(event->error_code, event->request_code);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
  }
  return 0;
}

// The connection is gone: the display notices through its exit handler.
int QuietIoError(::Display* /*display*/) { return 0; }

void NoteLoss(::Display* /*display*/, void* data) {
  static_cast<std::atomic<bool>*>(data)->store(true);
}

}  // namespace

std::string ErrorLine(int errorCode, int requestCode) {
  // A code outside the table keeps its number: 3 gives "BadWindow", 130 gives "error 130".
  std::string name = errorCode >= 0 && errorCode < static_cast<int>(kErrorNames.size())
                         ? kErrorNames[static_cast<size_t>(errorCode)]
                         : "error " + std::to_string(errorCode);
  return "X error: " + name + " (request " + std::to_string(requestCode) + ")";
}

void ForgetLoggedErrors() {
  std::lock_guard<std::mutex> lock(logged_mutex);
  logged.reset();
}

void InstallErrorHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    XSetErrorHandler(LogError);
    XSetIOErrorHandler(QuietIoError);
  });
}

// Xlib keeps the address of `lost`, so the flag must live as long as the connection.
void WatchConnection(::Display* display, std::atomic<bool>& lost) {
  XSetIOErrorExitHandler(display, NoteLoss, &lost);
}

}  // namespace platform::display::x11
