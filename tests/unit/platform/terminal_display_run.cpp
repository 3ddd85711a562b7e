// The display's child writes a marker after each update; the parent reads
// the pseudo-terminal until the child's side closes and splits there.
#include "terminal_display_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <memory>

#include "display/terminal/terminal_display.h"

extern char** environ;

namespace {

constexpr unsigned kChildAlarmSeconds = 10;
constexpr char kMarker[] = "<<quintrel-update>>";
constexpr int kCannotOpen = 3;

void Mark() { (void)!write(STDOUT_FILENO, kMarker, sizeof kMarker - 1); }

[[noreturn]] void RunDisplay(const char* terminalName, const DisplayRun& run) {
  alarm(kChildAlarmSeconds);
  if (setsid() < 0) _exit(100);
  int terminal = open(terminalName, O_RDWR);  // the controlling terminal
  if (terminal < 0) _exit(101);
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  close(terminal);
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
  if (!display) _exit(kCannotOpen);
  Mark();
  for (const platform::display::Screen& screen : run.screens) {
    display->Present(screen);
    Mark();
  }
  display->Shutdown();
  _exit(0);
}

}  // namespace

std::string DisplayOutput::All() const {
  std::string all = start;
  for (const std::string& update : updates) all += update;
  return all;
}

DisplayOutput RunDisplayOnPty(const DisplayRun& run) {
  DisplayOutput output;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return output;
  winsize size = {static_cast<unsigned short>(run.rows), static_cast<unsigned short>(run.cols), 0,
                  0};
  ioctl(master, TIOCSWINSZ, &size);
  std::string name = ptsname(master);
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    RunDisplay(name.c_str(), run);
  }
  std::string all;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      all.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    break;  // EIO: the child's side is closed
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return output;
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = all.find(kMarker, from)) != std::string::npos;
       from = at + sizeof kMarker - 1)
    parts.push_back(all.substr(from, at - from));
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
