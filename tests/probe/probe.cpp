// A program for tests to start: it writes down what it received (working
// directory, arguments, environment, open descriptors, where its standard
// streams lead, its process and session ids), then sleeps, then ends as
// asked.
//
// Settings, read from its environment:
//   QUINTREL_PROBE_REPORT    the report file (default ./probe-report.txt)
//   QUINTREL_PROBE_SLEEP_MS  milliseconds to sleep after the report (0)
//   QUINTREL_PROBE_SIGNAL    a signal number to raise at the end
//   QUINTREL_PROBE_EXIT      the exit code otherwise (0)
//   QUINTREL_PROBE_SCREEN    when set: first writes this text to its
//                            standard output (\e stands for Escape), then
//                            reads its standard input, raw, until a "q",
//                            and only then writes the report
//
// The report has one item a line: cwd=, argc=, arg<i>=, env= (one a
// string), fd= (one an open descriptor), stdin=, stdout=, stderr= (what
// each leads to), pid=, sid=, ctty= (1 when it has a controlling
// terminal), size= (columns x rows of that terminal), keys= (what it read,
// in hexadecimal). It is written to a temporary name and then
// renamed, so a reader never sees half a report.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "hex.h"

extern char** environ;

namespace {

std::string LinkTarget(const std::string& path) {
  char buffer[4096];
  ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
  if (n < 0) return "";
  return std::string(buffer, static_cast<size_t>(n));
}

std::vector<int> OpenDescriptors() {
  std::vector<int> fds;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return fds;
  int own = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    int fd = atoi(entry->d_name);
    if (fd != own) fds.push_back(fd);
  }
  closedir(dir);
  return fds;
}

long Setting(const char* name, long fallback) {
  const char* text = getenv(name);
  return text != nullptr && text[0] != '\0' ? strtol(text, nullptr, 10) : fallback;
}

// Writes the screen text, then reads keys until a "q"; gives what it read.
std::string ScreenAndKeys(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '\\' && p[1] == 'e') {
      out += '\x1b';
      ++p;
    } else {
      out += *p;
    }
  }
  termios saved;
  bool raw = tcgetattr(0, &saved) == 0;
  if (raw) {
    termios mode = saved;
    cfmakeraw(&mode);
    tcsetattr(0, TCSANOW, &mode);
  }
  [[maybe_unused]] ssize_t put = write(1, out.data(), out.size());
  std::string keys;
  char ch;
  while (read(0, &ch, 1) == 1) {
    keys += ch;
    if (ch == 'q') break;
  }
  if (raw) tcsetattr(0, TCSANOW, &saved);
  return keys;
}

std::string Report(int argc, char** argv, const std::string& keys) {
  std::string out;
  char* cwd = getcwd(nullptr, 0);
  out += "cwd=" + std::string(cwd ? cwd : "") + "\n";
  free(cwd);
  out += "argc=" + std::to_string(argc) + "\n";
  for (int i = 0; i < argc; ++i) out += "arg" + std::to_string(i) + "=" + argv[i] + "\n";
  for (char** env = environ; *env != nullptr; ++env) out += "env=" + std::string(*env) + "\n";
  for (int fd : OpenDescriptors()) out += "fd=" + std::to_string(fd) + "\n";
  out += "stdin=" + LinkTarget("/proc/self/fd/0") + "\n";
  out += "stdout=" + LinkTarget("/proc/self/fd/1") + "\n";
  out += "stderr=" + LinkTarget("/proc/self/fd/2") + "\n";
  out += "pid=" + std::to_string(getpid()) + "\n";
  out += "sid=" + std::to_string(getsid(0)) + "\n";
  int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
  out += std::string("ctty=") + (tty >= 0 ? "1" : "0") + "\n";
  if (tty >= 0) close(tty);
  winsize size = {};
  if (ioctl(0, TIOCGWINSZ, &size) == 0)
    out += "size=" + std::to_string(size.ws_col) + "x" + std::to_string(size.ws_row) + "\n";
  out += "keys=" + Hex(keys) + "\n";
  // The signals it was started with ignored and blocked, as the kernel
  // lists them (hexadecimal masks).
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status != nullptr) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      std::string text(line);
      if (text.rfind("SigIgn:\t", 0) == 0) out += "sigign=" + text.substr(8);
      if (text.rfind("SigBlk:\t", 0) == 0) out += "sigblk=" + text.substr(8);
    }
    std::fclose(status);
  }
  return out;
}

bool WriteReport(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp." + std::to_string(getpid());
  FILE* file = fopen(temporary.c_str(), "w");
  if (file == nullptr) return false;
  bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = fclose(file) == 0 && ok;
  return ok && rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* reportPath = getenv("QUINTREL_PROBE_REPORT");
  const char* screen = getenv("QUINTREL_PROBE_SCREEN");
  std::string keys = screen != nullptr ? ScreenAndKeys(screen) : std::string();
  WriteReport(reportPath != nullptr && reportPath[0] != '\0' ? reportPath : "probe-report.txt",
              Report(argc, argv, keys));
  long sleepMs = Setting("QUINTREL_PROBE_SLEEP_MS", 0);
  if (sleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
  long signalNumber = Setting("QUINTREL_PROBE_SIGNAL", 0);
  if (signalNumber > 0) {
    signal(static_cast<int>(signalNumber), SIG_DFL);
    raise(static_cast<int>(signalNumber));
  }
  return static_cast<int>(Setting("QUINTREL_PROBE_EXIT", 0));
}
