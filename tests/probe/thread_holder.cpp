// A helper process for the thread tests: leaves a started thread waiting
// on a queue and the reaper waiting for a child, reports "waiting", then
// returns from main. The process must end normally all the same.
#include <os2.h>
#include <process.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "helper_report.h"
#include "host/queues_name_place.h"
#include "host/reaper.h"

namespace {

HQUEUE g_queue = NULLHANDLE;

void ReadUntilClosed(void*) {
  REQUESTDATA request;
  ULONG cb;
  PVOID data;
  BYTE priority;
  while (DosReadQueue(g_queue, &request, &cb, &data, 0, DCWW_WAIT, &priority, NULLHANDLE) ==
         NO_ERROR) {
  }
}

}  // namespace

int main() {
  if (const char* scope = std::getenv(helper_report::kScopeVariable))
    platform::host::SetQueueClaimScope(scope);
  std::string name = "\\QUEUES\\QT" + std::to_string(getpid()) + ".EXIT";
  if (DosCreateQueue(&g_queue, QUE_FIFO | QUE_CONVERT_ADDRESS, name.c_str()) != NO_ERROR) return 3;
  if (_beginthread(ReadUntilClosed, nullptr, 8000, nullptr) <= 0) return 4;

  int gate[2];
  if (pipe(gate) != 0) return 5;
  pid_t child = fork();
  if (child == 0) {  // ends when this process has ended and the pipe closes
    close(gate[1]);
    char c;
    while (read(gate[0], &c, 1) < 0) {
    }
    _exit(0);
  }
  if (child < 0) return 6;
  close(gate[0]);
  platform::host::WatchChild(child, [](int) {});
  helper_report::SendReport("waiting");
  return 0;
}
