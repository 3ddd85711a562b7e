// A start request of either start service turned into a running process:
// program look-up, argument splitting, environment block, then the spawn.
#pragma once

#include <string>
#include <vector>

#include "host/spawn.h"

namespace platform::host {

struct LaunchRequest {
  const char* program = nullptr;      // the program text as given
  const char* parameters = nullptr;   // the parameter text, or null
  const char* environment = nullptr;  // an environment block, or null
  std::string directory;              // host working directory
  std::string terminal;               // a pty's program end, or empty
  // Set in the environment when the block has no TERM (or there is no
  // block): the terminal type that the program's terminal offers. Without
  // a block, the variables that describe the launcher's own terminal
  // (TMUX, TERM_PROGRAM, STY, ...) are left out, and COLORTERM says what
  // the program's terminal offers (kSessionColours).
  std::string terminalType;
};

// What a session's terminal tells its programs of its colours.
inline constexpr const char* kSessionColours = "COLORTERM=truecolor";

// Checks in this order: the parameters (ERROR_INVALID_PARAMETER for an
// unclosed quote), the program (FindProgram), the directory
// (ERROR_PATH_NOT_FOUND), then starts it (SpawnProgram).
SpawnResult LaunchProgram(const LaunchRequest& request);

// The strings of an environment block, up to its first empty string.
std::vector<std::string> EnvironmentOfBlock(const char* block);

}  // namespace platform::host
