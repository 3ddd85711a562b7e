// What the Presentation Manager keeps for each thread: its anchor block,
// its message queue, and the text of the key being dispatched.
#pragma once

#include <memory>
#include <string>

#include "os2/base.h"
#include "pm/message_queue.h"

namespace platform::pm {

struct ThreadState {
  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;
  std::shared_ptr<MessageQueue> queue;
  bool opensDisplay = false;  // this thread's WinTerminate releases the display
  // The bytes of the character whose WM_CHAR is being dispatched from the
  // display (a character of several UTF-8 bytes does not fit in mp2).
  std::string keyText;
};

ThreadState& CurrentThread();

// The host's id of the calling thread.
TID CurrentTid();

}  // namespace platform::pm
