// One descriptor that becomes readable when the terminal has input or a
// resize is waiting: an epoll set over both.
#pragma once

#include "display/terminal/unique_fd.h"

namespace platform::terminal {

class InputWait {
 public:
  // Watches `ttyFd` for input and `resizeFd` (the read end of the resize
  // pipe) for a resize. Fd() is -1 when the set could not be made.
  InputWait(int ttyFd, int resizeFd);

  int Fd() const { return epoll_.Get(); }

 private:
  UniqueFd epoll_;
};

// The read and write ends of a pipe that a signal handler writes to; both
// non-blocking and closed on exec.
struct WakePipe {
  UniqueFd read;
  UniqueFd write;
  bool Open();
  // Empties the pipe; true when anything was in it.
  bool Drain() const;
};

}  // namespace platform::terminal
