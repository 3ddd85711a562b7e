// From the texts of a start request to a spawn.
#include "host/spawn_launch.h"

#include <cstring>

#include "host/arguments.h"
#include "host/spawn_lookup.h"
#include "os2/errors.h"

extern char** environ;

namespace platform::host {

std::vector<std::string> EnvironmentOfBlock(const char* block) {
  std::vector<std::string> strings;
  if (block == nullptr) return strings;
  for (const char* p = block; *p != '\0'; p += strlen(p) + 1) strings.emplace_back(p);
  return strings;
}

namespace {

// The variables that describe the terminal the launcher runs in (its type,
// the multiplexer around it and how to reach that, its colours), not the
// one a session's program talks to.
constexpr const char* kOuterTerminalVariables[] = {
    "TERM",      "TMUX", "TMUX_PANE", "TERM_PROGRAM", "TERM_PROGRAM_VERSION",
    "COLORTERM", "STY",  "WINDOW"};

bool DescribesOuterTerminal(const char* entry) {
  for (const char* name : kOuterTerminalVariables) {
    size_t length = strlen(name);
    if (strncmp(entry, name, length) == 0 && entry[length] == '=') return true;
  }
  return false;
}

// A bare name keeps the name as typed, as a shell would pass it; a path
// (with a drive, or relative to a drive's current directory) is the host
// file that is run, so that the program finds itself by its name.
std::string ArgumentZero(const char* program, const std::string& hostPath) {
  if (strchr(program, '\\') != nullptr || strchr(program, '/') != nullptr || program[1] == ':')
    return hostPath;
  return program;
}

}  // namespace

SpawnResult LaunchProgram(const LaunchRequest& request) {
  SpawnRequest spawn;
  spawn.arguments.emplace_back();
  APIRET rc = SplitArguments(request.parameters, spawn.arguments);
  if (rc != NO_ERROR) return {rc, -1};
  rc = FindProgram(request.program, spawn.program);
  if (rc != NO_ERROR) return {rc, -1};
  spawn.arguments[0] = ArgumentZero(request.program, spawn.program);
  spawn.hasEnvironment = request.environment != nullptr;
  spawn.environment = EnvironmentOfBlock(request.environment);
  if (!request.terminalType.empty()) {
    // Without a block the program gets the launcher's environment, less
    // what describes the launcher's own terminal, with what describes its
    // own: the emulation's type, and its colours (every 24-bit colour).
    if (!spawn.hasEnvironment) {
      spawn.hasEnvironment = true;
      for (char** env = environ; *env != nullptr; ++env)
        if (!DescribesOuterTerminal(*env)) spawn.environment.emplace_back(*env);
      spawn.environment.emplace_back(kSessionColours);
    }
    bool hasTerm = false;
    for (const std::string& entry : spawn.environment)
      hasTerm = hasTerm || entry.starts_with("TERM=");
    if (!hasTerm) spawn.environment.push_back("TERM=" + request.terminalType);
  }
  spawn.directory = request.directory;
  spawn.terminal = request.terminal;
  return SpawnProgram(spawn);
}

}  // namespace platform::host
