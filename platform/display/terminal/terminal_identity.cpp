// The terminal the display draws on, and its identity.
#include "display/terminal/terminal_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::display::terminal {
namespace {

constexpr const char* kNoTerminal = "none";

}  // namespace

bool DrawsOnStandardFiles() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::string TerminalIdentity(int fd) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return kNoTerminal;
  // st_rdev is the device the node itself stands for, while st_dev would name the filesystem
  // holding it; major 136 and minor 3 give "tty136.3".
  return "tty" + std::to_string(major(st.st_rdev)) + "." + std::to_string(minor(st.st_rdev));
}

std::string ChosenTerminalIdentity() {
  // Input could be another terminal, so the identity follows output, where the screen is drawn.
  if (DrawsOnStandardFiles()) return TerminalIdentity(STDOUT_FILENO);
  int fd = open(kControllingTerminal, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  // The open fails when the process has no controlling terminal.
  if (fd < 0) return kNoTerminal;
  std::string identity = TerminalIdentity(fd);
  close(fd);
  return identity;
}

}  // namespace platform::display::terminal
