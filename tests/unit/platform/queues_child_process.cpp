// Helper processes for the queue and thread tests.
#include "queues_child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace queues_test {
namespace {

// Bounds every wait for a helper; helpers normally answer at once.
constexpr int kPatienceMs = 30000;
constexpr int kReportFd = 3;

// A hangup also counts as readable, so a closed pipe returns true and the read that follows
// reports the end. Each interrupted poll starts again with the full timeout.
bool WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  int rc;
  do {
    rc = poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  return rc > 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
  int report[2], input[2];
  // Close-on-exec keeps the parent's ends out of the helper, which would otherwise hold its own
  // input open and never see it end. The copies made by dup2 below lose the flag.
  if (pipe2(report, O_CLOEXEC) != 0) return;
  if (pipe2(input, O_CLOEXEC) != 0) {
    close(report[0]);
    close(report[1]);
    return;
  }
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change from here until the spawn.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(helper_report::kReportFdVariable) + "=" + std::to_string(kReportFd));
  env.push_back(std::string(kScopeVariable) + "=" + QueueScope());
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  // With the parent's copy gone, a helper that dies without reporting ends the pipe at once
  // instead of costing ReadReport the whole wait.
  close(report[1]);
  reportFd_ = report[0];
  inputFd_ = input[1];
  if (rc == 0) pid_ = pid;
}

ChildProcess::~ChildProcess() {
  Kill();
  if (reportFd_ >= 0) close(reportFd_);
  CloseInput();
}

// Collects pieces until one ends in a newline: "ab" then "c\n" gives "abc". The wait starts afresh
// for each piece, and an unfinished line is dropped at end of file.
std::optional<std::string> ChildProcess::ReadReport() {
  std::string line;
  while (line.empty() || line.back() != '\n') {
    if (!WaitReadable(reportFd_, kPatienceMs)) return std::nullopt;
    char buffer[256];
    ssize_t n = read(reportFd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    line.append(buffer, static_cast<size_t>(n));
  }
  line.pop_back();
  return line;
}

void ChildProcess::CloseInput() {
  if (inputFd_ >= 0) close(inputFd_);
  // Forgetting the number lets the destructor call this again without closing a descriptor that
  // has since reused it.
  inputFd_ = -1;
}

void ChildProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Once reaped, the pid may go to another process, so it must not be signalled again.
  pid_ = -1;
}

std::optional<int> ChildProcess::WaitForExit() {
  if (pid_ <= 0) return std::nullopt;
  // A pidfd turns readable when the process ends, which gives the wait a time limit that waitpid
  // lacks. If none can be opened, the helper is killed as after a timeout.
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  bool ended = pidfd >= 0 && WaitReadable(pidfd, kPatienceMs);
  if (pidfd >= 0) close(pidfd);
  if (!ended) {
    Kill();
    return std::nullopt;
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

}  // namespace queues_test
