// What a text session's program is to read: the keys typed into its window
// and the terminal's answers to its queries. They are written to the pty
// without ever blocking; what the pty does not take at once waits here, up
// to a bound. A program that asks and asks (a flood of "device attributes"
// requests) and never reads gets no further answers once the bound is
// reached, so the launcher's memory stays flat; it gets answers again as
// soon as it reads.
#pragma once

#include <cstddef>
#include <string>

namespace platform::sessions {

class ProgramInput {
 public:
  // At most this many bytes wait beyond what the pty itself holds: far more
  // than a user types ahead or a paste that a program reads in time.
  static constexpr size_t kBound = 16 * 1024;

  // `fd` is the pty's launcher end, non-blocking; it is not owned.
  explicit ProgramInput(int fd) : fd_(fd) {}

  // Writes `bytes` or keeps them to be written later; drops them whole
  // (false) when they would take the waiting bytes past the bound, so that
  // no answer or key reaches the program cut in half.
  bool Send(const char* bytes, size_t length);
  // Writes what waits, as far as the pty takes it.
  void Flush();
  // True while bytes wait for the pty to take them (watch it for POLLOUT).
  bool Waiting() const { return sent_ < pending_.size(); }
  size_t WaitingBytes() const { return pending_.size() - sent_; }
  // The pty is gone: nothing is written any more.
  void Close();

 private:
  int fd_;
  std::string pending_;
  size_t sent_ = 0;  // of pending_, already written
};

}  // namespace platform::sessions
