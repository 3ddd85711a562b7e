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

SpawnResult LaunchProgram(const LaunchRequest& request) {
  SpawnRequest spawn;
  spawn.arguments.emplace_back(request.program ? request.program : "");
  APIRET rc = SplitArguments(request.parameters, spawn.arguments);
  if (rc != NO_ERROR) return {rc, -1};
  rc = FindProgram(request.program, spawn.program);
  if (rc != NO_ERROR) return {rc, -1};
  spawn.hasEnvironment = request.environment != nullptr;
  spawn.environment = EnvironmentOfBlock(request.environment);
  if (!request.terminalType.empty()) {
    // The launcher's own TERM names the terminal it runs in, not the one
    // the program gets: without a block the program still gets the
    // launcher's environment, with TERM in it replaced.
    if (!spawn.hasEnvironment) {
      spawn.hasEnvironment = true;
      for (char** env = environ; *env != nullptr; ++env)
        if (strncmp(*env, "TERM=", 5) != 0) spawn.environment.emplace_back(*env);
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
