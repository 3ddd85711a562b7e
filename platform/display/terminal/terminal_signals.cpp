// Signal handling for the terminal. Handlers do only what is safe in a
// signal handler: fcntl(), tcflow(), write(), tcsetattr(), sigaction() and
// raise().
// The restore bytes and modes are prepared beforehand and armed with a
// flag. A handler never waits on the terminal: its writes do not block, and
// the modes are set at once rather than after the output has drained, so
// a terminal whose output is stopped cannot keep the process from dying.
// The fatal signals run on the thread's alternate stack, so that a stack
// overflow, too, gives the terminal back.
#include "display/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "host/fault_stack.h"

namespace platform::terminal {

namespace {

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT,
                                 SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kFatalCount = std::size(kFatalSignals);

struct Installed {
  bool caught = false;
  struct sigaction previous = {};
};

Installed g_fatal[kFatalCount];
Installed g_winch;
std::atomic<int> g_resizeFd{-1};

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

void OnResize(int) {
  int savedErrno = errno;
  int fd = g_resizeFd.load();
  if (fd >= 0) {
    char byte = 'w';
    (void)!::write(fd, &byte, 1);  // a full pipe already says "resized"
  }
  errno = savedErrno;
}

bool IsIgnored(int signo) {
  struct sigaction current = {};
  if (sigaction(signo, nullptr, &current) != 0) return true;
  return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
}

void Catch(int signo, void (*handler)(int), int flags, Installed& slot) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);
  slot.caught = sigaction(signo, &action, &slot.previous) == 0;
}

void Release(int signo, Installed& slot) {
  if (!slot.caught) return;
  sigaction(signo, &slot.previous, nullptr);
  slot.caught = false;
}

}  // namespace

void InstallTerminalSignals(int resizeFd) {
  host::GiveThreadAFaultStack();
  g_resizeFd.store(resizeFd);
  Catch(SIGWINCH, OnResize, SA_RESTART, g_winch);
  for (size_t i = 0; i < kFatalCount; ++i) {
    // A signal the process was told to ignore (nohup, a background job)
    // stays ignored.
    if (IsIgnored(kFatalSignals[i])) continue;
    Catch(kFatalSignals[i], OnFatalSignal, SA_ONSTACK, g_fatal[i]);
  }
}

void RemoveTerminalSignals() {
  for (size_t i = 0; i < kFatalCount; ++i) Release(kFatalSignals[i], g_fatal[i]);
  Release(SIGWINCH, g_winch);
  g_resizeFd.store(-1);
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
  if (!g_armed.exchange(false)) return;
  WriteWithoutBlocking(g_ttyFd, g_reset, g_resetLength);
  while (tcsetattr(g_modesFd, TCSANOW, &g_saved) != 0 && errno == EINTR) {
  }
}

}  // namespace platform::terminal
