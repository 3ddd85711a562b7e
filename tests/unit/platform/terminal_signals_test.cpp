// The terminal is given back on a fatal signal, and the process still dies
// of that signal; a signal the process ignores stays ignored; a resize
// wakes the input wait. A suspend gives the terminal back and stops the
// process, and a continue wakes the input wait to take it again; while it
// is given back, nothing of ours touches the terminal. Each case runs in a
// child process of its own, on a pseudo-terminal in raw mode.
#include "display/terminal/terminal_signals.h"

#include <errno.h>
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

namespace platform::display::terminal {
namespace {

constexpr char kReset[] = "<reset>";
// A child that neither dies nor exits by then is killed by its alarm.
constexpr unsigned kChildAlarmSeconds = 10;

termios ModesOf(int fd) {
  termios modes = {};
  EXPECT_EQ(tcgetattr(fd, &modes), 0);
  return modes;
}

termios RawModes(const termios& modes) {
  termios raw = modes;
  cfmakeraw(&raw);
  return raw;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag;
}

// A pseudo-terminal in the modes its user had set (Slave() is -1 when
// there is none).
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name != nullptr) slave_ = open(name, O_RDWR | O_NOCTTY);
    if (slave_ >= 0) user_ = ModesOf(slave_);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  int Slave() const { return slave_; }
  const char* Name() const { return master_ >= 0 ? ptsname(master_) : nullptr; }
  const termios& UserModes() const { return user_; }

  // In a child, what the dialog does with its terminal: the handlers
  // installed (a wake-up written to `wake`, unless it is -1), the restore
  // armed to write kReset to `out` and set the user's modes again, and
  // the terminal in raw mode. Returns the raw modes.
  termios TakeAsTheDialog(int out, int wake) const {
    InstallTerminalSignals(wake);
    ArmTerminalRestore(out, slave_, user_, kReset);
    termios raw = RawModes(user_);
    tcsetattr(slave_, TCSANOW, &raw);
    return raw;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  termios user_ = {};
};

// In a child: a pipe for the wake-ups of the input wait, its read end in
// `fds[0]`; the child exits with 2 when there is none.
void MakeWakePipe(int (&fds)[2]) {
  if (pipe2(fds, O_NONBLOCK) != 0) _exit(2);
}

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

// A child that may stop: the parent sees each stop, takes what the child
// wrote to its "terminal" pipe so far, and continues it. The child has a
// process group of its own, which its parent's keeps from being orphaned:
// a stop is carried out, not discarded.
class StoppableChild {
 public:
  template <class Body>
  explicit StoppableChild(Body body) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    pid_ = fork();
    if (pid_ == 0) {
      alarm(kChildAlarmSeconds);
      close(pipeFds[0]);
      setpgid(0, 0);
      body(pipeFds[1]);
      _exit(0);
    }
    close(pipeFds[1]);
    out_ = pipeFds[0];
    fcntl(out_, F_SETFL, O_NONBLOCK);
  }
  ~StoppableChild() {
    if (!ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  // Waits until the child stops (true, with the signal that stopped it in
  // `stopSignal`) or ends (false).
  bool WaitStop(int* stopSignal = nullptr) {
    int status = 0;
    while (waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
    }
    if (WIFSTOPPED(status)) {
      if (stopSignal != nullptr) *stopSignal = WSTOPSIG(status);
      return true;
    }
    ended_ = true;
    status_ = status;
    return false;
  }
  void Signal(int signo) { kill(pid_, signo); }
  // How the child ended, once WaitStop() said it did.
  int Status() const { return status_; }
  std::string TakeWritten() {
    std::string written;
    char buffer[256];
    ssize_t got;
    while ((got = read(out_, buffer, sizeof buffer)) > 0) written.append(buffer, got);
    return written;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

struct SignalCase {
  int signo;
  const char* name;
};

class TerminalFatalSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminalFatalSignal, RestoresTheTerminalThenDiesOfTheSignal) {
  PseudoTerminal tty;
  ASSERT_GE(tty.Slave(), 0);
  int signo = GetParam().signo;

  ChildResult child = RunChild([&](int out) {
    tty.TakeAsTheDialog(out, -1);
    raise(signo);
    _exit(99);  // the signal should not have let the child get here
  });

  ASSERT_TRUE(WIFSIGNALED(child.status)) << "status " << child.status;
  EXPECT_EQ(WTERMSIG(child.status), signo);
  EXPECT_EQ(child.written, kReset);
  EXPECT_TRUE(SameModes(tty.UserModes(), ModesOf(tty.Slave())))
      << "the terminal was left in raw mode";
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
  bool onStartedThread = GetParam().onStartedThread;

  ChildResult child = RunChild([&](int out) {
    tty.TakeAsTheDialog(out, -1);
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
  EXPECT_TRUE(SameModes(tty.UserModes(), ModesOf(tty.Slave())))
      << "the terminal was left in raw mode";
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
  int slave = tty.Slave();

  ChildResult child = RunChild([&](int) {
    InstallTerminalSignals(-1);
    ArmTerminalRestore(slave, slave, tty.UserModes(), kReset);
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
    MakeWakePipe(wake);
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
}  // namespace platform::display::terminal

namespace platform::display::terminal {
namespace {

// Each suspend gives the terminal back (the reset bytes, the saved modes)
// before the process stops; the continue wakes the input wait once. A
// second suspend before the dialog took the terminal again leaves it
// alone: it is the shell's by then.
TEST(TerminalSuspend, GivesTheTerminalBackStopsAndWakesTheDialogOnContinue) {
  PseudoTerminal tty;
  ASSERT_GE(tty.Slave(), 0);
  const termios& before = tty.UserModes();
  int slave = tty.Slave();

  StoppableChild child([&](int out) {
    int wake[2];
    MakeWakePipe(wake);
    termios raw = tty.TakeAsTheDialog(out, wake[1]);
    raise(SIGTSTP);
    char byte;
    bool woken = read(wake[0], &byte, 1) == 1;
    bool continued = TakeContinued();
    bool takenOnce = !TakeContinued();
    raise(SIGTSTP);
    NoteTerminalTakenBack();
    tcsetattr(slave, TCSANOW, &raw);
    raise(SIGTSTP);
    _exit(woken && continued && takenOnce ? 0 : 3);
  });

  int stopSignal = 0;
  ASSERT_TRUE(child.WaitStop(&stopSignal)) << "the suspend did not stop the process";
  EXPECT_EQ(stopSignal, SIGTSTP);
  EXPECT_EQ(child.TakeWritten(), kReset);
  EXPECT_TRUE(SameModes(before, ModesOf(slave))) << "the terminal was left in raw mode";

  child.Signal(SIGCONT);
  ASSERT_TRUE(child.WaitStop()) << "a second suspend did not stop the process";
  EXPECT_EQ(child.TakeWritten(), "") << "a terminal already given back was reset again";

  child.Signal(SIGCONT);
  ASSERT_TRUE(child.WaitStop()) << "a suspend after the terminal was taken again did not stop";
  EXPECT_EQ(child.TakeWritten(), kReset);
  EXPECT_TRUE(SameModes(before, ModesOf(slave))) << "the terminal was left in raw mode";

  child.Signal(SIGCONT);
  ASSERT_FALSE(child.WaitStop());
  ASSERT_TRUE(WIFEXITED(child.Status())) << "status " << child.Status();
  EXPECT_EQ(WEXITSTATUS(child.Status()), 0) << "the continue did not wake the input wait once";
}

// A stopped job ended from the shell (`kill %1`: SIGTERM, then SIGCONT)
// dies of the signal without writing to the shell's terminal or setting
// its modes.
TEST(TerminalSuspend, AFatalSignalWhileGivenBackLeavesTheShellsTerminalAlone) {
  PseudoTerminal tty;
  ASSERT_GE(tty.Slave(), 0);
  const termios& before = tty.UserModes();
  int slave = tty.Slave();

  StoppableChild child([&](int out) {
    tty.TakeAsTheDialog(out, -1);
    raise(SIGTSTP);
    _exit(99);
  });

  ASSERT_TRUE(child.WaitStop());
  EXPECT_EQ(child.TakeWritten(), kReset);
  // The shell reads its commands in modes of its own.
  termios shells = RawModes(before);
  shells.c_lflag |= ISIG;
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &shells), 0);
  child.Signal(SIGTERM);
  child.Signal(SIGCONT);
  ASSERT_FALSE(child.WaitStop());
  ASSERT_TRUE(WIFSIGNALED(child.Status())) << "status " << child.Status();
  EXPECT_EQ(WTERMSIG(child.Status()), SIGTERM);
  EXPECT_EQ(child.TakeWritten(), "");
  EXPECT_TRUE(SameModes(shells, ModesOf(slave))) << "the shell's modes were changed";
}

TEST(TerminalSuspend, AnIgnoredSuspendStaysIgnored) {
  termios none = {};
  StoppableChild child([&](int out) {
    signal(SIGTSTP, SIG_IGN);
    InstallTerminalSignals(-1);
    ArmTerminalRestore(out, -1, none, kReset);
    raise(SIGTSTP);
    _exit(TakeContinued() ? 3 : 7);
  });
  ASSERT_FALSE(child.WaitStop()) << "the process stopped although SIGTSTP was ignored";
  ASSERT_TRUE(WIFEXITED(child.Status())) << "status " << child.Status();
  EXPECT_EQ(WEXITSTATUS(child.Status()), 7);
  EXPECT_EQ(child.TakeWritten(), "");
}

// A continue that no stop of ours came before (after SIGSTOP, or sent for
// nothing) only wakes the input wait: the dialog sets its modes again.
TEST(TerminalSuspend, AContinueWithoutASuspendOnlyWakesTheDialog) {
  PseudoTerminal tty;
  ASSERT_GE(tty.Slave(), 0);
  int slave = tty.Slave();
  StoppableChild child([&](int out) {
    int wake[2];
    MakeWakePipe(wake);
    termios raw = tty.TakeAsTheDialog(out, wake[1]);
    raise(SIGCONT);
    char byte;
    bool woken = read(wake[0], &byte, 1) == 1;
    bool untouched = SameModes(ModesOf(slave), raw);
    _exit(woken && TakeContinued() && untouched ? 0 : 3);
  });
  ASSERT_FALSE(child.WaitStop());
  ASSERT_TRUE(WIFEXITED(child.Status())) << "status " << child.Status();
  EXPECT_EQ(WEXITSTATUS(child.Status()), 0) << "no wake-up, or the terminal's modes were set";
  EXPECT_EQ(child.TakeWritten(), "");
}

// A process whose terminal another process group has in the foreground (a
// job sent to the background) leaves that terminal alone on a suspend. Its
// group is orphaned here (the child leads a session of its own), so the
// system discards the stop: the handler then has the dialog take the
// terminal again at once.
TEST(TerminalSuspend, InTheBackgroundLeavesTheTerminalAlone) {
  PseudoTerminal tty;
  ASSERT_GE(tty.Slave(), 0);
  ASSERT_NE(tty.Name(), nullptr);
  std::string name = tty.Name();
  const termios& before = tty.UserModes();

  StoppableChild child([&](int out) {
    // A session needs a leader that leads no process group yet.
    pid_t leader = fork();
    if (leader != 0) {
      int status = 0;
      waitpid(leader, &status, 0);
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
    }
    if (setsid() < 0) _exit(2);
    int terminal = open(name.c_str(), O_RDWR);  // becomes the controlling terminal
    if (terminal < 0) _exit(2);
    termios raw = RawModes(before);
    tcsetattr(terminal, TCSANOW, &raw);
    pid_t foreground = fork();
    if (foreground == 0) {
      setpgid(0, 0);
      pause();
      _exit(0);
    }
    setpgid(foreground, foreground);
    if (tcsetpgrp(terminal, foreground) != 0) _exit(2);
    InstallTerminalSignals(-1);
    ArmTerminalRestore(out, terminal, before, kReset);
    raise(SIGTSTP);
    bool untouched = SameModes(ModesOf(terminal), raw);
    bool continued = TakeContinued();
    kill(foreground, SIGKILL);
    _exit(untouched && continued ? 0 : 3);
  });
  ASSERT_FALSE(child.WaitStop()) << "the stop of an orphaned process group was carried out";
  ASSERT_TRUE(WIFEXITED(child.Status())) << "status " << child.Status();
  EXPECT_EQ(WEXITSTATUS(child.Status()), 0)
      << "the modes were set from the background, or the dialog was not woken";
  EXPECT_EQ(child.TakeWritten(), "");
}

}  // namespace
}  // namespace platform::display::terminal
