// Runs a real program on a pty of its own and keeps what it writes, for
// tests that feed a program's true output to a screen.
#pragma once

#include <string>
#include <vector>

struct PtyRun {
  std::vector<std::string> argv;  // argv[0] a path
  std::vector<std::string> env;   // the whole environment, NAME=VALUE
  int cols = 80;
  int rows = 24;
  // Typed one after the other, each once the program has been quiet for a
  // moment; the pty is closed once the last has been answered.
  std::vector<std::string> keys;
};

// What the program wrote: the part before the first key, then the part
// after each key. Empty when the program could not be run.
std::vector<std::string> CaptureOnPty(const PtyRun& run);
