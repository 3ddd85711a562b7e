// The input wait of the terminal driver, and the wake-up pipe it watches.
#include "display/terminal/input_wait.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <unistd.h>

namespace platform::display::terminal {

namespace {

bool Watch(int epollFd, int fd) {
  epoll_event event = {};
  event.events = EPOLLIN;
  event.data.fd = fd;
  return epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event) == 0;
}

}  // namespace

InputWait::InputWait(int ttyFd, int wakeFd) : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
  if (!epoll_.Valid()) return;
  // A set watching only one of the two would miss the other's wake-ups, so it is closed and Fd()
  // gives -1.
  if (!Watch(epoll_.Get(), ttyFd) || !Watch(epoll_.Get(), wakeFd)) epoll_.Reset();
}

bool WakePipe::Open() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  read.Reset(fds[0]);
  write.Reset(fds[1]);
  return true;
}

bool WakePipe::Drain() const {
  bool any = false;
  char buffer[64];
  for (;;) {
    // The member `read` hides the system call's name, hence the leading colons.
    ssize_t got = ::read(read.Get(), buffer, sizeof buffer);
    if (got > 0) {
      any = true;
      continue;
    }
    // An interrupted read says nothing about the pipe being empty, so it is repeated; other
    // failures, EAGAIN among them, end the loop.
    if (got < 0 && errno == EINTR) continue;
    return any;
  }
}

}  // namespace platform::display::terminal
