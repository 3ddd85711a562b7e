// A helper process for the queue tests: claims the queue named by its first
// argument, in its parent's scope of queue names, reports the result of
// DosCreateQueue, and holds the queue until its parent lets it go.
#include <os2.h>

#include <cstdlib>
#include <string>

#include "helper_report.h"
#include "host/queues_name_place.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (const char* scope = std::getenv(helper_report::kScopeVariable))
    platform::host::SetQueueClaimScope(scope);
  HQUEUE hq = NULLHANDLE;
  APIRET rc = DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, argv[1]);
  helper_report::SendReport(std::to_string(rc));
  helper_report::WaitForParent();
  return 0;
}
