// Signal handling for the terminal. Handlers do only what is safe in a
// signal handler: write(), tcsetattr(), sigaction() and raise(). The
// restore bytes and modes are prepared beforehand and armed with a flag.
#include "display/terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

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

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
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
  g_resizeFd.store(resizeFd);
  Catch(SIGWINCH, OnResize, SA_RESTART, g_winch);
  for (size_t i = 0; i < kFatalCount; ++i) {
    // A signal the process was told to ignore (nohup, a background job)
    // stays ignored.
    if (IsIgnored(kFatalSignals[i])) continue;
    Catch(kFatalSignals[i], OnFatalSignal, 0, g_fatal[i]);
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
  WriteAll(g_ttyFd, g_reset, g_resetLength);
  while (tcsetattr(g_modesFd, TCSADRAIN, &g_saved) != 0 && errno == EINTR) {
  }
}

}  // namespace platform::terminal
