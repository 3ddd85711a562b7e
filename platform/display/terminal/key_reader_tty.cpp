// Reading the terminal. Each read() is decoded as one piece, so that the
// decoder can tell a paste (many bytes at once) from typing.
#include "display/terminal/key_reader_tty.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace platform::display::terminal {

namespace {

// Reads per call while more keeps coming, so that a flood of input cannot
// keep the screen from being drawn; the rest is read on the next call.
constexpr int kMostReads = 64;
constexpr size_t kReadSize = 4096;

}  // namespace

int EscapeDelayMs(int fallback) {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr) return fallback;
  int value = -1;
  auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
  if (error != std::errc() || *end != '\0' || value < 0 || value > 10000) return fallback;
  return value;
}

TtyKeyReader::TtyKeyReader(int fd, bool utf8, int escapeDelayMs)
    : fd_(fd), escapeDelayMs_(escapeDelayMs), decoder_(utf8) {}

bool TtyKeyReader::Read(std::vector<InputEvent>& out) {
  char buffer[kReadSize];
  for (int reads = 0; reads < kMostReads; ++reads) {
    pollfd tty = {fd_, POLLIN, 0};
    int ready = poll(&tty, 1, decoder_.Pending() ? escapeDelayMs_ : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if ((tty.revents & POLLIN) == 0) return false;  // hung up, or no terminal
    ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return false;  // end of file or EIO: the line hung up
    decoder_.Feed(std::string_view(buffer, static_cast<size_t>(got)), out);
  }
  if (decoder_.Pending()) {
    pollfd tty = {fd_, POLLIN, 0};
    if (poll(&tty, 1, 0) == 0) decoder_.Flush(out);
  }
  return true;
}

}  // namespace platform::display::terminal
