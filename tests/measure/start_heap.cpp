// Heap in use across many starts through the real platform: starts a short
// program through DosStartSession, waits for each to end, and prints the bytes in use after the
// first 10 starts and at the end. Usage: start_heap [starts] (2000 unless given).
#include <malloc.h>
#include <os2.h>

#include <cstdio>
#include <cstdlib>

#include "start_records.h"

namespace {

size_t HeapInUse() { return mallinfo2().uordblks; }

// Waits until the program of process `pid` has left the window list, which
// happens only once its end has been handled.
void WaitForEnd(PID pid) {
  while (WinQuerySwitchHandle(NULLHANDLE, pid) != NULLHANDLE) DosSleep(1);
}

}  // namespace

int main(int argc, char** argv) {
  int starts = argc > 1 ? std::atoi(argv[1]) : 2000;
  char program[] = "/bin/true";
  char parameters[] = "";
  char environment[] = "A=1\0B=2\0";
  size_t afterTen = 0;
  for (int i = 0; i < starts; ++i) {
    STARTDATA sd = start_records::ChildSession(program, environment);
    sd.FgBg = SSF_FGBG_FORE;
    sd.SessionType = SSF_TYPE_DEFAULT;  // no session window: there is no desktop here
    sd.PgmInputs = reinterpret_cast<PBYTE>(parameters);
    ULONG id = 0;
    PID pid = 0;
    if (DosStartSession(&sd, &id, &pid) != NO_ERROR) return 1;
    WaitForEnd(pid);
    if (i + 1 == 10) afterTen = HeapInUse();
  }
  size_t atEnd = HeapInUse();
  std::printf("starts %d: heap in use after 10: %zu bytes, after %d: %zu bytes (%+ld)\n", starts,
              afterTen, starts, atEnd, static_cast<long>(atEnd) - static_cast<long>(afterTen));
  return 0;
}
