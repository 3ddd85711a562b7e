// Delivery of session ends to the termination queue named in a start request.
#pragma once

#include <string>

#include "os2/base.h"

namespace platform::host {

// Writes the termination element (request value 0, four bytes of data: the
// session id, then the result code, as two 16-bit words) to the queue
// `queueName` if this process owns a queue of that name; otherwise nothing.
void WriteTerminationElement(const std::string& queueName, USHORT sessionId, USHORT resultCode);

}  // namespace platform::host
