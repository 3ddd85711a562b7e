// The ring grows in steps up to its limit, so that a session that never
// scrolls much holds little; a full ring packs each new line into the
// oldest one's storage.
#include "sessions/scrollback.h"

#include <algorithm>

namespace platform::sessions {

Scrollback::Scrollback(int limit) : limit_(std::max(0, limit)) {}

void Scrollback::Push(const display::Cell* cells, int count, int wrapEnd) {
  ++pushed_;
  if (limit_ == 0) return;
  size_t size = lines_.size();
  if (static_cast<size_t>(count_) < size) {
    // A slot freed by DropNewest, or one of a ring that is not full.
    lines_[Slot(count_)].Pack(cells, count, wrapEnd);
    ++count_;
    return;
  }
  if (size < static_cast<size_t>(limit_)) {
    if (size == lines_.capacity())
      lines_.reserve(std::min(static_cast<size_t>(limit_), std::max<size_t>(64, 2 * size)));
    lines_.emplace_back().Pack(cells, count, wrapEnd);
    ++count_;
    return;
  }
  lines_[start_].Pack(cells, count, wrapEnd);
  start_ = (start_ + 1) % size;
}

const PackedLine& Scrollback::Line(int back) const { return lines_[Slot(count_ - back)]; }

void Scrollback::DropNewest() {
  if (count_ == 0) return;
  --count_;
  --pushed_;
}

void Scrollback::Clear() {
  std::vector<PackedLine>().swap(lines_);
  start_ = 0;
  count_ = 0;
}

size_t Scrollback::HeapBytes() const {
  size_t bytes = lines_.capacity() * sizeof(PackedLine);
  for (const PackedLine& line : lines_) bytes += line.HeapBytes();
  return bytes;
}

}  // namespace platform::sessions
