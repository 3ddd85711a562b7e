// The terminal is given back on a fatal signal, and the process still dies
// of that signal; a signal the process ignores stays ignored; a resize
// wakes the input wait. Each case runs in a child process of its own, on a
// pseudo-terminal in raw mode.
#include "display/terminal/terminal_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "host/fault_stack.h"

namespace platform::terminal {
namespace {

constexpr char kReset[] = "<reset>";
// A child that neither dies nor exits by then is killed by its alarm.
constexpr unsigned kChildAlarmSeconds = 10;

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name != nullptr) slave_ = open(name, O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  int Slave() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
};

struct ChildResult {
  int status = 0;
  std::string written;  // what the child wrote to the "terminal" pipe
};

// Runs `body` in a child with the terminal restore armed: the reset goes
// to a pipe whose write end `body` gets and the parent reads.
template <class Body>
ChildResult RunChild(Body body) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    alarm(kChildAlarmSeconds);
    rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    close(pipeFds[0]);
    body(pipeFds[1]);
    _exit(0);
  }
  close(pipeFds[1]);
  ChildResult result;
  char buffer[256];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.written.append(buffer, got);
  close(pipeFds[0]);
  waitpid(pid, &result.status, 0);
  return result;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag;
}

struct SignalCase {
  int signo;
  const char* name;
};

class TerminalFatalSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminalFatalSignal, RestoresTheTerminalThenDiesOfTheSignal) {
  PseudoTerminal tty;
  ASSERT_GE(tty.Slave(), 0);
  termios before = {};
  ASSERT_EQ(tcgetattr(tty.Slave(), &before), 0);
  int signo = GetParam().signo;
  int slave = tty.Slave();

  ChildResult child = RunChild([&](int out) {
    InstallTerminalSignals(-1);
    ArmTerminalRestore(out, slave, before, kReset);
    termios raw = before;
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    raise(signo);
    _exit(99);  // the signal should not have let the child get here
  });

  ASSERT_TRUE(WIFSIGNALED(child.status)) << "status " << child.status;
  EXPECT_EQ(WTERMSIG(child.status), signo);
  EXPECT_EQ(child.written, kReset);
  termios after = {};
  ASSERT_EQ(tcgetattr(tty.Slave(), &after), 0);
  EXPECT_TRUE(SameModes(before, after)) << "the terminal was left in raw mode";
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalFatalSignal,
    ::testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGHUP, "SIGHUP"},
                      SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGQUIT, "SIGQUIT"},
                      SignalCase{SIGABRT, "SIGABRT"}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// A fault that ends the stack it happens on still gives the terminal back:
// the handler runs on the thread's alternate stack.
volatile bool g_deeper = true;  // never cleared: the recursion ends in the fault

void Overflow(volatile char* previous) {
  volatile char frame[512];
  frame[0] = previous != nullptr ? previous[0] : 0;
  if (g_deeper) Overflow(frame);
  frame[1] = 0;  // keeps the call from being a tail call
}

void* OverflowOnThread(void*) {
  host::GiveThreadAFaultStack();
  Overflow(nullptr);
  return nullptr;
}

struct OverflowCase {
  const char* name;
  bool onStartedThread;
};

class TerminalStackOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(TerminalStackOverflow, RestoresTheTerminalThenDiesOfTheFault) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer takes the faults for its own handler";
#endif
  PseudoTerminal tty;
  ASSERT_GE(tty.Slave(), 0);
  termios before = {};
  ASSERT_EQ(tcgetattr(tty.Slave(), &before), 0);
  int slave = tty.Slave();
  bool onStartedThread = GetParam().onStartedThread;

  ChildResult child = RunChild([&](int out) {
    InstallTerminalSignals(-1);
    ArmTerminalRestore(out, slave, before, kReset);
    termios raw = before;
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    if (!onStartedThread) Overflow(nullptr);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 128 * 1024);
    pthread_t thread;
    pthread_create(&thread, &attr, OverflowOnThread, nullptr);
    pthread_join(thread, nullptr);
    _exit(99);
  });

  ASSERT_TRUE(WIFSIGNALED(child.status)) << "status " << child.status;
  EXPECT_EQ(WTERMSIG(child.status), SIGSEGV);
  EXPECT_EQ(child.written, kReset);
  termios after = {};
  ASSERT_EQ(tcgetattr(tty.Slave(), &after), 0);
  EXPECT_TRUE(SameModes(before, after)) << "the terminal was left in raw mode";
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalStackOverflow,
                         ::testing::Values(OverflowCase{"MainThread", false},
                                           OverflowCase{"StartedThread", true}),
                         [](const ::testing::TestParamInfo<OverflowCase>& info) {
                           return std::string(info.param.name);
                         });

// A terminal whose output is stopped (and whose buffer is full) takes no
// more bytes: the handler must not wait for it, or the signal would not
// end the process.
TEST(TerminalSignals, ATerminalThatTakesNothingDoesNotHoldUpTheEnd) {
  PseudoTerminal tty;
  ASSERT_GE(tty.Slave(), 0);
  termios before = {};
  ASSERT_EQ(tcgetattr(tty.Slave(), &before), 0);
  int slave = tty.Slave();

  ChildResult child = RunChild([&](int) {
    InstallTerminalSignals(-1);
    ArmTerminalRestore(slave, slave, before, kReset);
    tcflow(slave, TCOOFF);
    int flags = fcntl(slave, F_GETFL);
    fcntl(slave, F_SETFL, flags | O_NONBLOCK);
    char block[1024] = {};
    while (write(slave, block, sizeof block) > 0) {
    }
    fcntl(slave, F_SETFL, flags);
    raise(SIGTERM);
    _exit(99);
  });

  ASSERT_TRUE(WIFSIGNALED(child.status)) << "status " << child.status;
  EXPECT_EQ(WTERMSIG(child.status), SIGTERM) << "the restore waited for the terminal";
}

TEST(TerminalSignals, AnIgnoredSignalStaysIgnored) {
  termios none = {};
  ChildResult child = RunChild([&](int out) {
    signal(SIGHUP, SIG_IGN);
    InstallTerminalSignals(-1);
    ArmTerminalRestore(out, -1, none, kReset);
    raise(SIGHUP);
    _exit(7);
  });
  ASSERT_TRUE(WIFEXITED(child.status)) << "status " << child.status;
  EXPECT_EQ(WEXITSTATUS(child.status), 7);
  EXPECT_EQ(child.written, "");
}

TEST(TerminalSignals, RestoreHappensOnceAndNotAfterDisarming) {
  termios none = {};
  ChildResult once = RunChild([&](int out) {
    ArmTerminalRestore(out, -1, none, kReset);
    RestoreTerminalNow();
    RestoreTerminalNow();
  });
  EXPECT_EQ(once.written, kReset);

  ChildResult disarmed = RunChild([&](int out) {
    ArmTerminalRestore(out, -1, none, kReset);
    DisarmTerminalRestore();
    RestoreTerminalNow();
  });
  EXPECT_EQ(disarmed.written, "");
}

TEST(TerminalSignals, AForkedChildLeavesTheTerminalAlone) {
  termios none = {};
  ChildResult child = RunChild([&](int out) {
    InstallTerminalSignals(-1);
    ArmTerminalRestore(out, -1, none, kReset);
    pid_t grandchild = fork();
    if (grandchild == 0) {
      RestoreTerminalNow();
      raise(SIGTERM);
      _exit(0);
    }
    int status = 0;
    waitpid(grandchild, &status, 0);
    _exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? 0 : 3);
  });
  ASSERT_TRUE(WIFEXITED(child.status)) << "status " << child.status;
  EXPECT_EQ(WEXITSTATUS(child.status), 0) << "the forked child did not die of its signal";
  EXPECT_EQ(child.written, "") << "a forked child restored its parent's terminal";
}

TEST(TerminalSignals, RemovedHandlersLeaveTheSignalToItsOldAction) {
  termios none = {};
  ChildResult child = RunChild([&](int out) {
    InstallTerminalSignals(-1);
    ArmTerminalRestore(out, -1, none, kReset);
    DisarmTerminalRestore();
    RemoveTerminalSignals();
    raise(SIGTERM);
    _exit(99);
  });
  ASSERT_TRUE(WIFSIGNALED(child.status)) << "status " << child.status;
  EXPECT_EQ(WTERMSIG(child.status), SIGTERM);
  EXPECT_EQ(child.written, "");
}

TEST(TerminalSignals, ResizeWritesToThePipe) {
  ChildResult child = RunChild([&](int) {
    int wake[2];
    if (pipe2(wake, O_NONBLOCK) != 0) _exit(2);
    InstallTerminalSignals(wake[1]);
    raise(SIGWINCH);
    raise(SIGWINCH);
    char bytes[8];
    ssize_t got = read(wake[0], bytes, sizeof bytes);
    RemoveTerminalSignals();
    _exit(got > 0 ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(child.status)) << "status " << child.status;
  EXPECT_EQ(WEXITSTATUS(child.status), 0) << "no byte in the resize pipe";
}

}  // namespace
}  // namespace platform::terminal
