// What a screen full of 24-bit colours costs the terminal display: the
// display runs on a pseudo-terminal (its output read and counted, never
// shown) with the TERM and COLORTERM given, and presents screens whose
// every cell is another colour, each screen different from the one before.
// Prints the processor time of the display's process for each update and
// the bytes written for it. Asserts nothing; run by hand:
//
//   colour_update TERM [COLORTERM] [updates] [cols] [rows]
//
// e.g. colour_update xterm-256color truecolor 200 200 60 against
// colour_update xterm-256color "" 200 200 60 (the same screens mapped down
// to the palette).
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "display/terminal/terminal_display.h"

namespace {

double CpuSeconds() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

[[noreturn]] void RunDisplay(const char* terminalName, int updates, int cols, int rows) {
  if (setsid() < 0) _exit(100);
  int terminal = open(terminalName, O_RDWR);
  if (terminal < 0) _exit(101);
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  close(terminal);
  std::string error;
  auto display = platform::display::terminal::TerminalDisplay::Open(error);
  if (!display) _exit(102);
  std::mt19937 random(1);
  platform::display::Screen screen;
  screen.Resize(cols, rows);
  double spent = 0;
  for (int round = 0; round < updates; ++round) {
    for (platform::display::Cell& cell : screen.cells) {
      cell.role = platform::display::Role::Inked;
      cell.ch = U'a' + static_cast<char32_t>(random() % 26);
      cell.ink.fg = platform::display::kInkRgb | (random() & 0xffffff);
      cell.ink.bg = platform::display::kInkRgb | (random() & 0xffffff);
    }
    double before = CpuSeconds();
    display->Present(screen);
    spent += CpuSeconds() - before;
  }
  display->Shutdown();
  std::fprintf(stderr, "%.3f ms of processor time an update\n", spent * 1000 / updates);
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: colour_update TERM [COLORTERM] [updates] [cols] [rows]\n");
    return 2;
  }
  setenv("TERM", argv[1], 1);
  if (argc > 2 && argv[2][0] != '\0')
    setenv("COLORTERM", argv[2], 1);
  else
    unsetenv("COLORTERM");
  int updates = argc > 3 ? std::atoi(argv[3]) : 100;
  int cols = argc > 4 ? std::atoi(argv[4]) : 80;
  int rows = argc > 5 ? std::atoi(argv[5]) : 24;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
  winsize size = {static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
  ioctl(master, TIOCSWINSZ, &size);
  std::string name = ptsname(master);
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    RunDisplay(name.c_str(), updates, cols, rows);
  }
  long long bytes = 0;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      bytes += got;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::printf("%s, COLORTERM=%s, %d x %d: %lld bytes an update\n", argv[1], argc > 2 ? argv[2] : "",
              cols, rows, bytes / updates);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
