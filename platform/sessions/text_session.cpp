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
      pacing_([this] { OnShowTurn(); }) {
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
  // Taken in large reads, as fast as the emulator parses them, until the
  // wake-up's time is spent or a message or a key waits: the descriptor is
  // still ready then, and the loop comes back to it once they are handled.
  char buffer[16 * 1024];
  feeding_ = true;
  pacing_.BeginTake();
  do {
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) {
      emulator_.Feed(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;
    // EIO (or end of file): every program on the pty has closed it.
    feeding_ = false;
    Disconnect();
    if (changed_) Show();
    return;
  } while (pacing_.MayTake());
  feeding_ = false;
  if (emulator_.Bells() != bellsTaken_) changed_ = true;  // a bell is shown, too
  if (changed_ && pacing_.ShowNow()) Show();
}

int TextSession::TakeBells() {
  int bells = emulator_.Bells() - bellsTaken_;
  bellsTaken_ = emulator_.Bells();
  return bells;
}

void TextSession::OnShowTurn() {
  if (changed_) Show();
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
  short events = POLLIN;
  if (input_.Waiting()) events |= POLLOUT;
  pm::ChangeWatch(watch_, events);
}

void TextSession::Send(const char* bytes, size_t length) {
  if (watch_ == 0) return;  // nobody reads them any more
  // Outside the taking of output these are keys (inside it, the emulator's
  // answers): what the program writes next is their echo.
  if (!feeding_) pacing_.KeySent();
  bool waited = input_.Waiting();
  if (feeding_)
    input_.SendAnswer(bytes, length);
  else
    input_.SendInput(bytes, length);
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
