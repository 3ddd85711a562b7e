// The display's child (pty_session_child.h) writes a marker after each
// update; what the terminal got is split there.
#include "terminal_display_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "display/terminal/terminal_display.h"
#include "pty_session_child.h"

// Handed to posix_spawnp below, so that tic runs with this process's own environment.
extern char** environ;

namespace {

// Must never occur in the display's own output: one extra match changes the number of parts and
// RunDisplayOnPty rejects the run.
constexpr char kMarker[] = "<<quintrel-update>>";
constexpr int kCannotOpen = 3;

// Written straight to the descriptor, without the string's final NUL. A marker that got lost would
// show up as a wrong count of parts.
void Mark() { (void)!write(STDOUT_FILENO, kMarker, sizeof kMarker - 1); }

// The display's side: its environment, then each screen presented.
int RunDisplay(const DisplayRun& run) {
  // Cleared before run.env is applied, so the developer's own settings can't change a result while
  // a value given by the test still wins.
  for (const char* name : {"COLORTERM", "NO_COLOR", "TERMINFO", "LC_ALL"}) unsetenv(name);
  for (const auto& [name, value] : run.env) {
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  std::string error;
  std::unique_ptr<platform::display::terminal::TerminalDisplay> display =
      platform::display::terminal::TerminalDisplay::Open(error);
  if (!display) return kCannotOpen;
  // Ends the start-up output. With one marker here and one after each screen, N screens give N + 1
  // markers.
  Mark();
  for (const platform::display::Screen& screen : run.screens) {
    display->Present(screen);
    Mark();
  }
  // What this writes follows the last marker, so it lands in no part of DisplayOutput.
  display->Shutdown();
  return 0;
}

}  // namespace

std::string DisplayOutput::All() const {
  std::string all = start;
  for (const std::string& update : updates) all += update;
  return all;
}

DisplayOutput RunDisplayOnPty(const DisplayRun& run) {
  DisplayOutput output;
  std::string all;
  int status = RunInPtySession(
      {.cols = run.cols, .rows = run.rows}, [&] { return RunDisplay(run); }, all);
  if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return output;
  std::vector<std::string> parts;
  size_t from = 0;
  // For "S#A#B#T", with # for the marker, the parts are S, A and B; the tail T is dropped.
  for (size_t at; (at = all.find(kMarker, from)) != std::string::npos;
       from = at + sizeof kMarker - 1)
    parts.push_back(all.substr(from, at - from));
  // Also guarantees at least one part, which front() and begin() + 1 need.
  if (parts.size() != run.screens.size() + 1) return output;
  output.opened = true;
  output.start = parts.front();
  output.updates.assign(parts.begin() + 1, parts.end());
  return output;
}

platform::display::Screen SessionScreen(int cols, int rows) {
  platform::display::Screen screen;
  screen.Resize(cols, rows);
  for (platform::display::Cell& cell : screen.cells) cell.role = platform::display::Role::Inked;
  return screen;
}

std::string CompileTerminfo(const std::string& folder, const std::string& source) {
  std::string path = folder + "/entry.src";
  // The temporary stream closes at the end of this statement, so the source is on disk before tic
  // reads it.
  std::ofstream(path) << source;
  std::string out = "-o" + folder;
  const char* argv[] = {"tic", "-x", out.c_str(), path.c_str(), nullptr};
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  int failed = posix_spawnp(&pid, "tic", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? folder : std::string();
}
