// Signal handling for the terminal. Handlers do only what is safe in a
// signal handler: fcntl(), tcflow(), tcgetpgrp(), write(), tcsetattr(),
// sigaction(), pthread_sigmask() and raise().
// The restore bytes and modes are prepared beforehand and armed with a
// flag. A handler never waits on the terminal: its writes do not block, and
// the modes are set at once rather than after the output has drained, so
// a terminal whose output is stopped cannot keep the process from dying.
// The fatal signals run on the thread's alternate stack, so that a stack
// overflow, too, gives the terminal back.
// A suspend gives the terminal back with the same bytes and modes; what
// takes it again (the terminal library's calls, a repaint) is no work for
// a handler: a continue only wakes the dialog thread through the pipe.
#include "display/terminal/terminal_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "host/fault_stack.h"

namespace platform::display::terminal {

namespace {

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT,
                                 SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kFatalCount = std::size(kFatalSignals);

struct Installed {
  bool caught = false;
  struct sigaction ours = {};
  struct sigaction previous = {};
};

Installed g_fatal[kFatalCount];
Installed g_winch;
Installed g_continue;
Installed g_suspend;
std::atomic<int> g_wakeFd{-1};
pid_t g_installer = 0;  // the process whose input wait the pipe wakes

// Set by a continue, taken by the dialog thread.
std::atomic<bool> g_continued{false};
// A suspend has given the terminal back and the dialog has not yet taken
// it again: nothing of ours is on the terminal, which may be the shell's.
std::atomic<bool> g_givenBack{false};

// The armed restore. Written only while disarmed.
std::atomic<bool> g_armed{false};
pid_t g_owner = 0;  // a child forked by the process leaves the terminal alone
int g_ttyFd = -1;
int g_modesFd = -1;
termios g_saved = {};
char g_reset[512];
size_t g_resetLength = 0;

// A few tries for a write that the terminal takes only in part.
constexpr int kWriteTries = 16;

// Writes what the terminal takes without waiting; the descriptor's flags
// are put back afterwards (they are shared with the process's parent).
// Output that was stopped (tcflow, with flow control off while the dialog
// runs) is started again first: the process is ending and its terminal is
// to be given back usable.
void WriteWithoutBlocking(int fd, const char* bytes, size_t length) {
  tcflow(fd, TCOON);
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return;
  if ((flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  for (int tries = 0; length > 0 && tries < kWriteTries; ++tries) {
    ssize_t written = ::write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  if ((flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags);
}

int FatalIndex(int signo) {
  for (size_t i = 0; i < kFatalCount; ++i) {
    if (kFatalSignals[i] == signo) return static_cast<int>(i);
  }
  return -1;
}

// Restores the terminal, then lets the signal do what it did before we
// caught it, so that the exit status tells the signal.
void OnFatalSignal(int signo) {
  int savedErrno = errno;
  RestoreTerminalNow();
  int index = FatalIndex(signo);
  if (index >= 0) sigaction(signo, &g_fatal[index].previous, nullptr);
  raise(signo);  // delivered when this handler returns
  errno = savedErrno;
}

void Wake() {
  int fd = g_wakeFd.load();
  if (fd >= 0) {
    char byte = 'w';
    (void)!::write(fd, &byte, 1);  // a full pipe already wakes the wait
  }
}

void OnResize(int) {
  int savedErrno = errno;
  Wake();
  errno = savedErrno;
}

void NoteContinued() {
  if (getpid() != g_installer) return;  // a forked child has no dialog
  g_continued.store(true);
  Wake();
}

void OnContinue(int) {
  int savedErrno = errno;
  NoteContinued();
  errno = savedErrno;
}

// False when another process group has the terminal (a shell that took it
// back, or a job put in the background): its modes are not to be touched.
// A descriptor that is not our controlling terminal has no such owner.
bool InForeground(int fd) {
  pid_t group = tcgetpgrp(fd);
  return group < 0 || group == getpgrp();
}

void PerformRestore() {
  WriteWithoutBlocking(g_ttyFd, g_reset, g_resetLength);
  while (tcsetattr(g_modesFd, TCSANOW, &g_saved) != 0 && errno == EINTR) {
  }
}

// Stops the process as SIGTSTP's own action does, and returns once it is
// continued. SIGTSTP stays blocked in this handler until the stop is due,
// and is caught again before the handler returns. Where the system
// discards the stop (an orphaned process group), this returns at once.
void StopAsTheDefaultDoes() {
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  raise(SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);  // the stop
  pthread_sigmask(SIG_BLOCK, &tstp, nullptr);
  sigaction(SIGTSTP, &g_suspend.ours, nullptr);
}

// Gives the terminal back as on exit, stops, and once continued has the
// dialog take the terminal again. A second suspend before that leaves the
// shell's terminal alone.
void OnSuspend(int) {
  int savedErrno = errno;
  if (getpid() == g_owner && g_armed.load() && !g_givenBack.load() && InForeground(g_modesFd)) {
    PerformRestore();
    g_givenBack.store(true);
  }
  StopAsTheDefaultDoes();
  NoteContinued();
  errno = savedErrno;
}

bool IsIgnored(int signo) {
  struct sigaction current = {};
  if (sigaction(signo, nullptr, &current) != 0) return true;
  return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
}

void Catch(int signo, void (*handler)(int), int flags, Installed& slot) {
  slot.ours = {};
  slot.ours.sa_handler = handler;
  slot.ours.sa_flags = flags;
  sigfillset(&slot.ours.sa_mask);
  slot.caught = sigaction(signo, &slot.ours, &slot.previous) == 0;
}

void Release(int signo, Installed& slot) {
  if (!slot.caught) return;
  sigaction(signo, &slot.previous, nullptr);
  slot.caught = false;
}

}  // namespace

void InstallTerminalSignals(int wakeFd) {
  host::GiveThreadAFaultStack();
  g_installer = getpid();
  g_wakeFd.store(wakeFd);
  g_continued.store(false);
  g_givenBack.store(false);
  Catch(SIGWINCH, OnResize, SA_RESTART, g_winch);
  // Whatever stopped the process (SIGSTOP too), the terminal may have been
  // changed meanwhile: every continue has the dialog set its modes again.
  Catch(SIGCONT, OnContinue, SA_RESTART, g_continue);
  // A signal the process was told to ignore (nohup, a background job)
  // stays ignored.
  if (!IsIgnored(SIGTSTP)) Catch(SIGTSTP, OnSuspend, SA_RESTART, g_suspend);
  for (size_t i = 0; i < kFatalCount; ++i) {
    if (IsIgnored(kFatalSignals[i])) continue;
    Catch(kFatalSignals[i], OnFatalSignal, SA_ONSTACK, g_fatal[i]);
  }
}

void RemoveTerminalSignals() {
  for (size_t i = 0; i < kFatalCount; ++i) Release(kFatalSignals[i], g_fatal[i]);
  Release(SIGTSTP, g_suspend);
  Release(SIGCONT, g_continue);
  Release(SIGWINCH, g_winch);
  g_wakeFd.store(-1);
}

void ArmTerminalRestore(int ttyFd, int modesFd, const termios& saved, std::string_view reset) {
  g_armed.store(false);
  g_owner = getpid();
  g_ttyFd = ttyFd;
  g_modesFd = modesFd;
  g_saved = saved;
  g_resetLength = reset.size() < sizeof g_reset ? reset.size() : sizeof g_reset;
  std::memcpy(g_reset, reset.data(), g_resetLength);
  g_armed.store(true);
}

void DisarmTerminalRestore() { g_armed.store(false); }

void RestoreTerminalNow() {
  if (getpid() != g_owner) return;
  if (g_givenBack.load()) return;
  if (!g_armed.exchange(false)) return;
  PerformRestore();
}

bool TakeContinued() { return g_continued.exchange(false); }

void NoteTerminalTakenBack() { g_givenBack.store(false); }

}  // namespace platform::display::terminal
