// The message queue: posts from any thread, taken by the owner's loop.
#include "pm/message_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform::pm {

MessageQueue::MessageQueue(size_t capacity)
    : capacity_(capacity), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

MessageQueue::~MessageQueue() {
  if (wakeFd_ >= 0) close(wakeFd_);
}

bool MessageQueue::Post(const QMSG& msg) {
  std::lock_guard lock(mutex_);
  if (closed_ || items_.size() >= capacity_) return false;
  items_.push_back(msg);
  Wake();
  return true;
}

bool MessageQueue::PostSystem(const QMSG& msg) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  // Once something waits in the overflow list, later system posts queue up
  // behind it so that they keep their order.
  if (overflow_.empty() && items_.size() < capacity_)
    items_.push_back(msg);
  else
    overflow_.push_back(msg);
  Wake();
  return true;
}

bool MessageQueue::Take(QMSG& out) {
  std::lock_guard lock(mutex_);
  if (items_.empty()) {
    Drain();
    return false;
  }
  out = items_.front();
  items_.pop_front();
  while (!overflow_.empty() && items_.size() < capacity_) {
    items_.push_back(overflow_.front());
    overflow_.pop_front();
  }
  if (items_.empty()) Drain();
  return true;
}

void MessageQueue::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  items_.clear();
  overflow_.clear();
}

void MessageQueue::Wake() {
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);
}

void MessageQueue::Drain() {
  uint64_t count;
  [[maybe_unused]] ssize_t n = read(wakeFd_, &count, sizeof count);
}

}  // namespace platform::pm
