// One descriptor that becomes readable when the terminal has input or a
// signal (a resize, a continue after a stop) is waiting: an epoll set over
// both.
#pragma once

#include "display/terminal/unique_fd.h"

namespace platform::display::terminal {

class InputWait {
 public:
  // Watches `ttyFd` for input and `wakeFd` (the read end of the wake-up
  // pipe) for a signal. Fd() is -1 when the set could not be made.
  InputWait(int ttyFd, int wakeFd);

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

}  // namespace platform::display::terminal
