// DosSleep: the calling thread waits; a wait of 0 gives up the rest of its
// time slice.
#include <chrono>
#include <thread>

#include "host/after_first_paint.h"
#include "os2.h"
#include "trace/call_trace.h"

APIRET APIENTRY DosSleep(ULONG msec) {
  PLATFORM_LOG_CALL("DosSleep", msec);
  // A thread that waits may wait for work held until the first paint.
  platform::host::FirstPaintDone();
  if (msec == 0) {
    std::this_thread::yield();
    return NO_ERROR;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(msec));
  return NO_ERROR;
}
