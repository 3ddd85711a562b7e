// What a text session's program is to read: the keys typed into its window,
// what is pasted into it, and the terminal's answers to its queries. They
// are written to the pty without ever blocking; what the pty does not take
// at once waits here. What the user typed or pasted waits whole, however
// slowly the program reads (nothing the user gave is lost). The answers
// are bounded: a program that asks and asks (a flood of "device
// attributes" requests) and never reads gets no further answers once
// kAnswerBound bytes wait, so the launcher's memory stays flat; it gets
// answers again as soon as it reads.
#pragma once

#include <cstddef>
#include <string>

namespace platform::sessions {

class ProgramInput {
 public:
  // Answers are dropped while this many bytes wait beyond what the pty
  // itself holds.
  static constexpr size_t kAnswerBound = 16 * 1024;

  // `fd` is the pty's launcher end, non-blocking; it is not owned.
  explicit ProgramInput(int fd) : fd_(fd) {}

  // What the user typed or pasted: written, or kept to be written later.
  void SendInput(const char* bytes, size_t length);
  // The terminal's answer to a query: written, or kept to be written later;
  // dropped whole (false) when it would take the waiting bytes past
  // kAnswerBound, so that no answer reaches the program cut in half.
  bool SendAnswer(const char* bytes, size_t length);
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
