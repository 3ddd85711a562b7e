// Termination elements: the platform's own writes to a queue that a start
// request named, made on the reaper thread when a started program ends.
#include "host/termination_queue.h"

#include <unistd.h>

#include <cstring>

#include "host/queues_name.h"
#include "host/queues_queue.h"
#include "host/queues_table.h"
#include "host/shared_memory.h"

namespace platform::host {

void WriteTerminationElement(const std::string& queueName, USHORT sessionId, USHORT resultCode) {
  auto name = CanonicalQueueName(queueName.c_str());
  if (!name) return;
  auto queue = FindQueueByName(*name);
  if (!queue) return;

  const USHORT words[2] = {sessionId, resultCode};
  void* data = AllocateElementMemory(sizeof words);
  if (data == nullptr) return;
  std::memcpy(data, words, sizeof words);

  QueueElement element;
  element.request.pid = static_cast<PID>(getpid());
  element.request.ulData = 0;
  element.cbData = sizeof words;
  element.pbData = data;
  element.priority = 0;
  element.platformData = true;
  bool written = false;
  try {
    written = queue->Write(element);
  } catch (...) {
  }
  if (!written) ReleaseElementMemory(data);  // closed meanwhile, or no memory
}

}  // namespace platform::host
