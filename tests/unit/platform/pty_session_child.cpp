// posix_openpt for the parent's side; the child opens the other side after
// setsid, which makes it its controlling terminal.
#include "pty_session_child.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Runs only in the forked child and never returns. Leaving through _exit skips the atexit handlers
// and stdio buffers copied from the test process, so body must flush whatever it buffers itself.
// Standard error stays the test's own.
[[noreturn]] void RunChild(const PtySessionChild& child, const char* terminalName,
                           const std::function<int()>& body) {
  if (child.limitSeconds > 0) alarm(child.limitSeconds);
  if (setsid() < 0) _exit(100);
  int terminal = open(terminalName, O_RDWR);
  if (terminal < 0) _exit(101);
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  close(terminal);
  _exit(body());
}

}  // namespace

int RunInPtySession(const PtySessionChild& child, const std::function<int()>& body,
                    const std::function<void(const char*, size_t)>& received) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return -1;
  if (grantpt(master) != 0 || unlockpt(master) != 0) {
    close(master);
    return -1;
  }
  winsize size = {static_cast<unsigned short>(child.rows), static_cast<unsigned short>(child.cols),
                  0, 0};
  // Set before the fork, so body finds the right size from its first query.
  ioctl(master, TIOCSWINSZ, &size);
  std::string name = ptsname(master);
  pid_t pid = fork();
  if (pid < 0) {
    close(master);
    return -1;
  }
  if (pid == 0) {
    close(master);
    RunChild(child, name.c_str(), body);
  }
  char buffer[65536];
  for (;;) {
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      received(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // The read fails only once the last descriptor on the child's side is closed, so a process
    // that body leaves running there keeps this loop going.
    break;  // EIO: the child's side is closed
  }
  // Reaping comes after the draining: a child with more output than the terminal buffers would
  // block in write and never exit. The status stays encoded, so an exit with 3 comes back as 768.
  close(master);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

int RunInPtySession(const PtySessionChild& child, const std::function<int()>& body,
                    std::string& output) {
  return RunInPtySession(child, body,
                         [&](const char* bytes, size_t count) { output.append(bytes, count); });
}
