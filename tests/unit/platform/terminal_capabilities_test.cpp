// The terminal's description read by name: for each terminal type at hand,
// every capability the terminal display reads (standard ones and those a
// description adds) reads as the terminal library's own look-up reads it.
#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>

#include "display/terminal/capabilities.h"

namespace {

using platform::display::terminal::FlagCapability;
using platform::display::terminal::NumberCapability;
using platform::display::terminal::StringCapability;

// The library's answer, in the form ours gives it.
const char* LibraryString(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// Numbers past 32767 (pairs#0x10000) read as 32767.
int LibraryNumber(const char* name) {
  int value = tigetnum(const_cast<char*>(name));
  return value >= 0 ? std::min(value, 32767) : -1;
}

TEST(TerminalCapabilities, ReadAsTheLibraryReadsThem) {
  const char* types[] = {"xterm-256color", "tmux-256color", "screen", "linux", "vt100", "dumb"};
  const char* strings[] = {"cup", "sgr0", "smxx", "BE", "kmous", "smcup",  "rmcup", "cnorm", "rmkx",
                           "Ss",  "Se",   "Ms",   "XM", "RGB",   "colors", "am",    "nosuch"};
  const char* flags[] = {"am", "xenl", "bce", "RGB", "Tc", "cup", "nosuch"};
  const char* numbers[] = {"colors", "pairs", "cols", "RGB", "am", "nosuch"};
  int addedSeen = 0;
  for (const char* type : types) {
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) != OK) {
      ADD_FAILURE() << type << " is not installed";
      continue;
    }
    for (const char* name : strings) {
      const char* ours = StringCapability(name);
      const char* library = LibraryString(name);
      EXPECT_EQ(ours == nullptr, library == nullptr) << type << " " << name;
      if (ours != nullptr && library != nullptr) {
        EXPECT_STREQ(ours, library) << type << " " << name;
      }
    }
    for (const char* name : flags) {
      EXPECT_EQ(FlagCapability(name), tigetflag(const_cast<char*>(name)) > 0)
          << type << " " << name;
    }
    for (const char* name : numbers)
      EXPECT_EQ(NumberCapability(name), LibraryNumber(name)) << type << " " << name;
    // A capability the description adds, read from its own list of names.
    if (StringCapability("Ms") != nullptr) ++addedSeen;
    del_curterm(cur_term);
  }
  EXPECT_GT(addedSeen, 0) << "no type at hand adds capabilities: the added names went unread";
}

}  // namespace
