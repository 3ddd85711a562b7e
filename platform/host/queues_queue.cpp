// The elements of one queue: FIFO, LIFO or by priority (the highest of 0 to
// 15 first, first in first out within a priority), and readers that sleep
// on a condition variable until an element comes or the queue is closed.
#include "host/queues_queue.h"

#include <utility>

namespace platform::host {

bool Queue::Write(const QueueElement& element) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    if (order_ == QueueOrder::kPriority)
      elements_[element.priority].push_back(element);
    else if (order_ == QueueOrder::kLifo)
      elements_[0].push_front(element);
    else
      elements_[0].push_back(element);
    ++count_;
  }
  changed_.notify_one();
  return true;
}

ReadOutcome Queue::Read(bool wait, QueueElement& element) {
  std::unique_lock lock(mutex_);
  if (wait) changed_.wait(lock, [this] { return closed_ || count_ > 0; });
  if (closed_) return ReadOutcome::kClosed;
  if (count_ == 0) return ReadOutcome::kEmpty;
  element = TakeLocked();
  return ReadOutcome::kTaken;
}

std::vector<QueueElement> Queue::Close() {
  std::vector<QueueElement> unread;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (auto& bucket : elements_) {
      unread.insert(unread.end(), bucket.begin(), bucket.end());
      bucket.clear();
    }
    count_ = 0;
  }
  changed_.notify_all();
  return unread;
}

QueueElement Queue::TakeLocked() {
  for (size_t p = elements_.size(); p-- > 0;) {
    auto& bucket = elements_[p];
    if (bucket.empty()) continue;
    QueueElement element = std::move(bucket.front());
    bucket.pop_front();
    --count_;
    return element;
  }
  return {};  // not reached: the caller has seen count_ > 0
}

size_t Queue::Waiting() {
  std::lock_guard lock(mutex_);
  return count_;
}

}  // namespace platform::host
