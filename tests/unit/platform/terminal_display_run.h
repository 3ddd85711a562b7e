// The terminal display on a pseudo-terminal of its own, in a child process
// that leads a session on it, with an environment of the test's choosing
// (TERM, the locale, COLORTERM, TERMINFO): it presents screens in turn and
// every byte it writes is kept, update by update.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "display/screen.h"

struct DisplayRun {
  // Set in the display's process; a variable with an empty value is unset.
  // COLORTERM, NO_COLOR, TERMINFO and LC_ALL are unset unless given.
  std::vector<std::pair<std::string, std::string>> env;
  std::vector<platform::display::Screen> screens;  // each cols x rows
  int cols = 40;
  int rows = 8;
};

struct DisplayOutput {
  bool opened = false;               // the display could open the terminal
  std::string start;                 // what it wrote before the first update
  std::vector<std::string> updates;  // what each update wrote
  std::string All() const;           // all of it, in order
};

DisplayOutput RunDisplayOnPty(const DisplayRun& run);

// A screen of `cols` x `rows` session cells, blank in the default ink.
platform::display::Screen SessionScreen(int cols, int rows);

// A terminal description compiled into a folder for TERMINFO: `source` in
// terminfo's own syntax (extended capabilities allowed). Empty when tic
// is missing or refuses it.
std::string CompileTerminfo(const std::string& folder, const std::string& source);
