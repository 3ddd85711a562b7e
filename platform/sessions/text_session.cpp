// Reading the program's output in bounded, paced portions, showing its
// screen, writing its keys without ever blocking the message loop.
#include "sessions/text_session.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/pty.h"

namespace platform::sessions {

TextSession::TextSession(int master, int cols, int rows, std::function<void()> onChange)
    : master_(master),
      input_(master),
      emulator_(cols, rows),
      onChange_(std::move(onChange)),
      pacing_([this](bool resume, bool show) { OnTurn(resume, show); }) {
  emulator_.OnChange([this] { ScreenChanged(); });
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
  // Once the program has closed the pty, what it left is taken without
  // holding (poll reports the hang-up whatever is watched for).
  bool ending = (revents & (POLLHUP | POLLERR)) != 0;
  // Small reads, so that the time taken is checked often: scrolling costs
  // libvterm more than a microsecond a line.
  char buffer[1024];
  size_t taken = 0;
  bool more = true;
  feeding_ = true;
  pacing_.BeginTake();
  while (taken < kReadBudget && pacing_.MayTake(ending)) {
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) {
      emulator_.Feed(buffer, static_cast<size_t>(got));
      taken += static_cast<size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) {
      more = false;
      break;
    }
    // EIO (or end of file): every program on the pty has closed it.
    feeding_ = false;
    Disconnect();
    if (changed_) Show();
    return;
  }
  feeding_ = false;
  if (pacing_.EndTake(more) && !ending) {
    held_ = true;
    WatchFor();
  }
  if (changed_ && pacing_.ShowNow()) Show();
}

void TextSession::OnTurn(bool resume, bool show) {
  if (resume && held_) {
    held_ = false;
    WatchFor();
  }
  if (show && changed_) Show();
}

void TextSession::ScreenChanged() {
  changed_ = true;
  // A change made outside the taking of output (a resize) shows at once.
  if (!feeding_) Show();
}

void TextSession::Show() {
  changed_ = false;
  if (onChange_) onChange_();
}

void TextSession::WatchFor() {
  if (watch_ == 0) return;
  short events = input_.Waiting() ? POLLOUT : 0;
  if (!held_) events |= POLLIN;
  pm::ChangeWatch(watch_, events);
}

void TextSession::Send(const char* bytes, size_t length) {
  if (watch_ == 0) return;  // nobody reads them any more
  bool waited = input_.Waiting();
  input_.Send(bytes, length);
  if (input_.Waiting() != waited) WatchFor();
}

void TextSession::Flush() {
  input_.Flush();
  WatchFor();
}

void TextSession::Disconnect() {
  if (watch_ == 0) return;
  pm::StopWatch(watch_);
  watch_ = 0;
  input_.Close();
}

}  // namespace platform::sessions
