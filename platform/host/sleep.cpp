// DosSleep: the calling thread waits; a wait of 0 gives up the rest of its
// time slice.
#include <chrono>
#include <thread>

#include "os2.h"
#include "trace/call_trace.h"

APIRET APIENTRY DosSleep(ULONG msec) {
  PLATFORM_LOG_CALL("DosSleep", msec);
  if (msec == 0) {
    std::this_thread::yield();
    return NO_ERROR;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(msec));
  return NO_ERROR;
}
