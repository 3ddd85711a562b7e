// One queue's elements, in the order its reader takes them, and the wait of
// a reader for the next one.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "os2/queues.h"

namespace platform::host {

struct QueueElement {
  REQUESTDATA request{};
  ULONG cbData = 0;
  PVOID pbData = nullptr;
  BYTE priority = 0;
  // pbData is element memory that the platform allocated; it is freed with
  // the queue if nobody reads the element.
  bool platformData = false;
};

enum class QueueOrder { kFifo, kLifo, kPriority };

enum class ReadOutcome { kTaken, kEmpty, kClosed };

class Queue {
 public:
  static constexpr BYTE kHighestPriority = 15;

  explicit Queue(QueueOrder order)
      : order_(order), elements_(order == QueueOrder::kPriority ? kHighestPriority + 1 : 1) {}
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;

  // False when the queue has been closed: the element was not taken.
  bool Write(const QueueElement& element);
  // Takes the element that comes first; with `wait`, sleeps until there is
  // one or the queue is closed.
  ReadOutcome Read(bool wait, QueueElement& element);
  // Wakes every reader; returns the elements nobody read.
  std::vector<QueueElement> Close();
  // How many elements wait to be read.
  size_t Waiting();

 private:
  QueueElement TakeLocked();

  const QueueOrder order_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // By priority; FIFO and LIFO queues have only the first (each list
  // takes a block of its own as soon as it is made).
  std::vector<std::deque<QueueElement>> elements_;
  size_t count_ = 0;
  bool closed_ = false;
};

}  // namespace platform::host
