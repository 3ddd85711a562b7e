/*
 * Starts Xvfb as a child process, learns its display number through a pipe and ends it again. The
 * constructor points the cache variable at a fresh folder, forks, and reads characters up to a
 * newline; if none arrive, the child is killed and the name stays empty. Kill also serves the
 * destructor, and resets the pid so that a second call does nothing.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace x11_test {

XvfbServer::XvfbServer() {
  // What the display remembers (its font) goes to a folder of the test's
  // own, never to the user's cache.
  char folder[] = "/tmp/quintrel-x11-cache.XXXXXX";
  if (mkdtemp(folder) != nullptr) {
    cacheFolder_ = folder;
    setenv("XDG_CACHE_HOME", folder, 1);
  }
  int fds[2];
  if (pipe(fds) != 0) return;
  // Only the write end may pass through exec, since Xvfb reports on it.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  std::string fd = std::to_string(fds[1]);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", "-noreset", "-dpi", "96", static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held this end open, a server that died early would not show as end of file,
  // and the loop would sit out its 20 seconds.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return;
  }
  pid_ = pid;
  // The server writes its display number once it accepts connections.
  std::string number;
  for (;;) {
    pollfd wait{fds[0], POLLIN, 0};
    if (poll(&wait, 1, 20000) <= 0) break;
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    Kill();
    return;
  }
  name_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  Kill();
  if (!cacheFolder_.empty()) {
    std::string file = cacheFolder_ + "/quintrel/x11-font";
    unlink(file.c_str());
    rmdir((cacheFolder_ + "/quintrel").c_str());
    rmdir(cacheFolder_.c_str());
  }
}

void XvfbServer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // Reaps the child, so that no zombie stays behind.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace x11_test
