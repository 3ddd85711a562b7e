// Reading the program's output in bounded portions, writing its keys
// without ever blocking the message loop.
#include "sessions/text_session.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/pty.h"

namespace platform::sessions {

TextSession::TextSession(int master, int cols, int rows, std::function<void()> onChange)
    : master_(master), emulator_(cols, rows) {
  emulator_.OnChange(std::move(onChange));
  emulator_.OnOutput([this](const char* bytes, size_t length) { Send(bytes, length); });
  watch_ = pm::WatchDescriptor(master_, POLLIN, [this](short revents) { OnReady(revents); });
}

TextSession::~TextSession() {
  Disconnect();
  if (master_ >= 0) close(master_);
}

void TextSession::Resize(int cols, int rows) {
  if (cols == emulator_.Cols() && rows == emulator_.Rows()) return;
  emulator_.Resize(cols, rows);
  host::SetPtySize(master_, emulator_.Cols(), emulator_.Rows());
}

void TextSession::OnReady(short revents) {
  if (revents & POLLOUT) Flush();
  if ((revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
  char buffer[4096];
  size_t taken = 0;
  while (taken < kReadBudget) {
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) {
      emulator_.Feed(buffer, static_cast<size_t>(got));
      taken += static_cast<size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return;
    // EIO (or end of file): every program on the pty has closed it.
    Disconnect();
    return;
  }
}

void TextSession::Send(const char* bytes, size_t length) {
  if (watch_ == 0) return;  // nobody reads them any more
  pending_.append(bytes, length);
  Flush();
}

void TextSession::Flush() {
  while (!pending_.empty()) {
    ssize_t put = write(master_, pending_.data(), pending_.size());
    if (put > 0) {
      pending_.erase(0, static_cast<size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EAGAIN) break;
    pending_.clear();  // the pty is gone
  }
  if (watch_ != 0) pm::ChangeWatch(watch_, pending_.empty() ? POLLIN : POLLIN | POLLOUT);
}

void TextSession::Disconnect() {
  if (watch_ == 0) return;
  pm::StopWatch(watch_);
  watch_ = 0;
  pending_.clear();
}

}  // namespace platform::sessions
