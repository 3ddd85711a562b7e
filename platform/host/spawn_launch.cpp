// From the texts of a start request to a spawn.
#include "host/spawn_launch.h"

#include <cstring>

#include "host/arguments.h"
#include "host/spawn_lookup.h"
#include "os2/errors.h"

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
  spawn.directory = request.directory;
  return SpawnProgram(spawn);
}

}  // namespace platform::host
