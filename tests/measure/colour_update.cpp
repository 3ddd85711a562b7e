// What a screen full of 24-bit colours costs the terminal display: the
// display runs on a pseudo-terminal (pty_session_child.h; its output read
// and counted, never shown) with the TERM and COLORTERM given, and presents screens whose
// every cell is another colour, each screen different from the one before.
// Prints the processor time of the display's process for each update and
// the bytes written for it. Asserts nothing; run by hand:
//
//   colour_update TERM [COLORTERM] [updates] [cols] [rows]
//
// e.g. colour_update xterm-256color truecolor 200 200 60 against
// colour_update xterm-256color "" 200 200 60 (the same screens mapped down
// to the palette).
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "display/terminal/terminal_display.h"
#include "pty_session_child.h"

namespace {

double CpuSeconds() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The display's side: `updates` screens of random colours; prints the
// processor time they took.
int RunDisplay(int updates, int cols, int rows) {
  std::string error;
  auto display = platform::display::terminal::TerminalDisplay::Open(error);
  if (!display) return 102;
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
  return 0;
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
  long long bytes = 0;
  int status = RunInPtySession(
      {.cols = cols, .rows = rows, .limitSeconds = 0},
      [&] { return RunDisplay(updates, cols, rows); },
      [&](const char*, size_t count) { bytes += count; });
  if (status < 0) return 1;
  std::printf("%s, COLORTERM=%s, %d x %d: %lld bytes an update\n", argv[1], argc > 2 ? argv[2] : "",
              cols, rows, bytes / updates);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
