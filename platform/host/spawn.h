// Starting a host process for a program of the platform: the one place
// where new processes are made, shared by DosStartSession and WinStartApp.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "os2/base.h"

namespace platform::host {

struct SpawnRequest {
  std::string program;                 // host path of the program file
  std::vector<std::string> arguments;  // argv, argv[0] included
  bool hasEnvironment = false;         // false: this process's environment
  std::vector<std::string> environment;
  std::string directory;  // host working directory
  // A terminal device (a pty's program end): the program's controlling
  // terminal and its standard streams. Empty: the null device.
  std::string terminal;
};

struct SpawnResult {
  APIRET error = 0;  // 0, or the system's error number; then nothing runs
  pid_t pid = -1;
};

// Starts the program and returns once it runs (or could not be made to).
SpawnResult SpawnProgram(const SpawnRequest& request);

// The system's error number for a host errno of a failed start.
APIRET ErrorOfSpawnErrno(int error);

}  // namespace platform::host
