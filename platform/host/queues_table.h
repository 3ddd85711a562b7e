// The queues this process owns: their handles and names.
#pragma once

#include <memory>
#include <string>

#include "host/queues_queue.h"
#include "os2/base.h"

namespace platform::host {

// Creates a queue under `canonicalName` and stores its handle in `*handle`;
// returns NO_ERROR or the error number (the handle is then not touched).
APIRET CreateQueue(const std::string& canonicalName, QueueOrder order, HQUEUE* handle);

// The open queue behind `handle` or `canonicalName`; null if there is none.
std::shared_ptr<Queue> FindQueue(HQUEUE handle);
std::shared_ptr<Queue> FindQueueByName(const std::string& canonicalName);

// Takes the queue out of the table and gives up its name; null if `handle`
// names no open queue. The caller closes the queue.
std::shared_ptr<Queue> RemoveQueue(HQUEUE handle);

}  // namespace platform::host
