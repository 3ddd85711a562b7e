// DosCreateQueue, DosWriteQueue, DosReadQueue and DosCloseQueue: queues
// that this process owns and reads, written by its own threads and by the
// platform (termination elements). Every queue has a name that no other
// running process of the same user holds.
#include "os2/queues.h"

#include <unistd.h>

#include <new>

#include "host/after_first_paint.h"
#include "host/queues_name.h"
#include "host/queues_queue.h"
#include "host/queues_table.h"
#include "host/shared_memory.h"
#include "os2/errors.h"
#include "trace/call_trace.h"

namespace {

using platform::host::FindQueue;
using platform::host::Queue;
using platform::host::QueueElement;
using platform::host::QueueOrder;
using platform::host::ReadOutcome;

constexpr ULONG kOrderMask = 3;  // QUE_FIFO, QUE_LIFO or QUE_PRIORITY

bool OrderFromOptions(ULONG options, QueueOrder& order) {
  if ((options & ~(kOrderMask | QUE_CONVERT_ADDRESS)) != 0) return false;
  switch (options & kOrderMask) {
    case QUE_FIFO:
      order = QueueOrder::kFifo;
      return true;
    case QUE_LIFO:
      order = QueueOrder::kLifo;
      return true;
    case QUE_PRIORITY:
      order = QueueOrder::kPriority;
      return true;
  }
  return false;
}

void ReleaseUnread(const std::vector<QueueElement>& unread) {
  for (const auto& element : unread)
    if (element.platformData) platform::host::ReleaseElementMemory(element.pbData);
}

}  // namespace

APIRET APIENTRY DosCreateQueue(PHQUEUE phq, ULONG priority, PCSZ pszName) {
  PLATFORM_LOG_CALL("DosCreateQueue", phq, priority, pszName);
  QueueOrder order;
  if (phq == nullptr || !OrderFromOptions(priority, order)) return ERROR_INVALID_PARAMETER;
  auto name = platform::host::CanonicalQueueName(pszName);
  if (!name) return ERROR_QUE_INVALID_NAME;
  return platform::host::CreateQueue(*name, order, phq);
}

APIRET APIENTRY DosWriteQueue(HQUEUE hq, ULONG request, ULONG cbData, PVOID pbData,
                              ULONG priority) {
  PLATFORM_LOG_CALL("DosWriteQueue", hq, request, cbData, pbData, priority);
  auto queue = FindQueue(hq);
  if (!queue) return ERROR_QUE_INVALID_HANDLE;
  QueueElement element;
  element.request.pid = static_cast<PID>(getpid());
  element.request.ulData = request;
  element.cbData = cbData;
  element.pbData = pbData;  // kept as given
  element.priority =
      static_cast<BYTE>(priority > Queue::kHighestPriority ? Queue::kHighestPriority : priority);
  try {
    return queue->Write(element) ? NO_ERROR : ERROR_QUE_INVALID_HANDLE;
  } catch (const std::bad_alloc&) {
    return ERROR_QUE_NO_MEMORY;
  }
}

APIRET APIENTRY DosReadQueue(HQUEUE hq, PREQUESTDATA pRequest, PULONG pcbData, PPVOID ppbuf,
                             ULONG element, BOOL32 wait, PBYTE ppriority, HEV hsem) {
  PLATFORM_LOG_CALL("DosReadQueue", hq, pRequest, pcbData, ppbuf, element, wait, ppriority, hsem);
  auto queue = FindQueue(hq);
  if (!queue) return ERROR_QUE_INVALID_HANDLE;
  if (pRequest == nullptr || pcbData == nullptr || ppbuf == nullptr || ppriority == nullptr)
    return ERROR_INVALID_PARAMETER;
  // There are no event semaphores to post here; a waiting read needs none.
  if ((wait != DCWW_WAIT && wait != DCWW_NOWAIT) || (wait == DCWW_NOWAIT && hsem != NULLHANDLE))
    return ERROR_INVALID_PARAMETER;
  // Element codes come from peeking, which these queues do not offer: only
  // 0, the element that comes first, names an element.
  if (element != 0) return ERROR_QUE_ELEMENT_NOT_EXIST;

  // The writer the reader would wait for may be held until the first paint.
  if (wait == DCWW_WAIT) platform::host::FirstPaintDone();
  QueueElement taken;
  switch (queue->Read(wait == DCWW_WAIT, taken)) {
    case ReadOutcome::kClosed:
      return ERROR_QUE_INVALID_HANDLE;
    case ReadOutcome::kEmpty:
      return ERROR_QUE_EMPTY;
    case ReadOutcome::kTaken:
      break;
  }
  *pRequest = taken.request;
  *pcbData = taken.cbData;
  *ppbuf = taken.pbData;
  *ppriority = taken.priority;
  return NO_ERROR;
}

APIRET APIENTRY DosCloseQueue(HQUEUE hq) {
  PLATFORM_LOG_CALL("DosCloseQueue", hq);
  auto queue = platform::host::RemoveQueue(hq);
  if (!queue) return ERROR_QUE_INVALID_HANDLE;
  ReleaseUnread(queue->Close());
  return NO_ERROR;
}
