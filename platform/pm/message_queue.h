// A thread's message queue: a bounded list of posted messages, an overflow
// list for the system's own posts, and an eventfd that wakes the thread's
// message loop whenever something arrives. Safe from any thread.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "os2/windows.h"

namespace platform::pm {

class MessageQueue {
 public:
  explicit MessageQueue(size_t capacity);
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  // false when the queue holds `capacity` messages already, or is closed.
  bool Post(const QMSG& msg);
  // Never refused for a full queue; false only when the queue is closed.
  bool PostSystem(const QMSG& msg);
  // Takes the oldest message without blocking.
  bool Take(QMSG& out);
  // Readable while messages may be waiting.
  int WakeFd() const { return wakeFd_; }
  // Refuses every later post.
  void Close();

 private:
  void Wake();
  void Drain();

  std::mutex mutex_;
  std::deque<QMSG> items_;
  std::deque<QMSG> overflow_;
  size_t capacity_;
  bool closed_ = false;
  int wakeFd_ = -1;
};

}  // namespace platform::pm
