// Writing a session's input without blocking, keeping what waits bounded.
#include "sessions/program_input.h"

#include <unistd.h>

#include <cerrno>

namespace platform::sessions {

void ProgramInput::SendInput(const char* bytes, size_t length) {
  if (fd_ < 0) return;
  pending_.append(bytes, length);
  Flush();
}

bool ProgramInput::SendAnswer(const char* bytes, size_t length) {
  if (fd_ < 0) return false;
  if (WaitingBytes() + length > kAnswerBound) {
    // Try to make room first: the program may have read meanwhile.
    Flush();
    if (fd_ < 0 || WaitingBytes() + length > kAnswerBound) return false;
  }
  pending_.append(bytes, length);
  Flush();
  return true;
}

void ProgramInput::Flush() {
  while (fd_ >= 0 && sent_ < pending_.size()) {
    ssize_t put = write(fd_, pending_.data() + sent_, pending_.size() - sent_);
    if (put > 0) {
      sent_ += static_cast<size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EAGAIN) break;
    Close();  // the pty is gone
    return;
  }
  // What was written is let go of only now and then, not on every write.
  if (sent_ == pending_.size()) {
    pending_.clear();
    sent_ = 0;
  } else if (sent_ >= kAnswerBound / 2) {
    pending_.erase(0, sent_);
    sent_ = 0;
  }
}

void ProgramInput::Close() {
  fd_ = -1;
  pending_.clear();
  pending_.shrink_to_fit();
  sent_ = 0;
}

}  // namespace platform::sessions
