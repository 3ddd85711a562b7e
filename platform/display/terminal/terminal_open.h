// Opening and closing the terminal with ncurses: which descriptors, the
// locale's character set, the input modes, colour, mouse reporting, the
// bytes that undo all of it when a signal leaves no time for the terminal
// library, and the way back after a suspend.
#pragma once

#include <curses.h>
#include <termios.h>

#include <string>

#include "display/terminal/colour_depth.h"

namespace platform::display::terminal {

struct TerminalConnection {
  SCREEN* screen = nullptr;
  FILE* input = nullptr;
  FILE* output = nullptr;
  int inFd = -1;
  int outFd = -1;
  bool ownsFiles = false;  // the controlling terminal, opened by us
  termios saved = {};      // the modes before we started
  termios dialog = {};     // the modes the dialog runs in
  bool utf8 = false;
  bool colour = false;
  ColourDepth depth = ColourDepth::None;  // of text sessions' cells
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

// The bytes of ours that an open terminal needs again after it was given
// back (alternate screen, attributes off, keypad normal, bracketed paste);
// mouse reporting is the terminal library's and comes with ResumeTerminal.
std::string TerminalResumeBytes(const TerminalConnection& connection);

// Sets every mode of the dialog again after the process was stopped and
// continued (the terminal was given back, or another program changed it):
// the dialog's input modes, the resume bytes and mouse reporting. The
// caller repaints the whole screen. A process that is not the terminal's
// foreground stops (SIGTTOU) at the first step until it is.
void ResumeTerminal(TerminalConnection& connection);

}  // namespace platform::display::terminal
