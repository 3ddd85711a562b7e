// Opening and closing the terminal with ncurses: which descriptors, the
// locale's character set, the input modes, colour, mouse reporting, and
// the bytes that undo all of it when a fatal signal leaves no time for
// the terminal library.
#pragma once

#include <curses.h>
#include <termios.h>

#include <string>

namespace platform::terminal {

struct TerminalConnection {
  SCREEN* screen = nullptr;
  FILE* input = nullptr;
  FILE* output = nullptr;
  int inFd = -1;
  int outFd = -1;
  bool ownsFiles = false;  // the controlling terminal, opened by us
  termios saved = {};      // the modes before we started
  bool utf8 = false;
  bool colour = false;
  bool mouse = false;
  bool bracketedPaste = false;
};

// Opens the terminal in the modes a dialog needs. On failure returns false
// and says why in `error`; nothing is left changed.
bool OpenTerminal(TerminalConnection& connection, std::string& error);

// Gives the terminal back as it was; does nothing when it is not open.
void CloseTerminal(TerminalConnection& connection);

// The bytes that undo an open terminal (attributes, mouse reporting, keypad
// mode, cursor, alternate screen), from the terminal's own description.
std::string TerminalResetBytes(const TerminalConnection& connection);

}  // namespace platform::terminal
