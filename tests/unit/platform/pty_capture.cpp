// A pty from openpty, the program started as the leader of a session of
// its own with the pty as its controlling terminal; its output is read
// until it has been quiet for a while, then the next key goes.
#include "pty_capture.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// Quiet for this long: the program waits for a key.
constexpr int kQuietMs = 400;
// However busy, a part ends after this long.
constexpr auto kPartLimit = std::chrono::seconds(10);

// Reads until the program has been quiet for kQuietMs, or has closed the
// pty (then `open` turns false).
std::string ReadPart(int master, bool& open) {
  std::string part;
  auto deadline = std::chrono::steady_clock::now() + kPartLimit;
  while (open && std::chrono::steady_clock::now() < deadline) {
    pollfd fd{master, POLLIN, 0};
    int ready = poll(&fd, 1, kQuietMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[4096];
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      part.append(buffer, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      open = false;  // EIO: every program on the pty has closed it
    }
  }
  return part;
}

}  // namespace

std::vector<std::string> CaptureOnPty(const PtyRun& run) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(run.cols);
  size.ws_row = static_cast<unsigned short>(run.rows);
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return {};
  std::vector<char*> argv, env;
  for (const std::string& arg : run.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  for (const std::string& var : run.env) env.push_back(const_cast<char*>(var.c_str()));
  env.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    execve(argv[0], argv.data(), env.data());
    _exit(127);
  }
  close(slave);
  std::vector<std::string> parts;
  if (pid > 0) {
    bool open = true;
    parts.push_back(ReadPart(master, open));
    for (const std::string& key : run.keys) {
      if (open && write(master, key.data(), key.size()) < 0) open = false;
      parts.push_back(ReadPart(master, open));
    }
  }
  close(master);
  if (pid > 0) {
    kill(-pid, SIGKILL);  // the program and whatever it started
    waitpid(pid, nullptr, 0);
  }
  return parts;
}
