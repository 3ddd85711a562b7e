// Which display the process shows its windows on, decided in one place:
// the terminal when standard input and output are one, else the X display
// when DISPLAY names one, else the terminal again (the controlling
// terminal, or the terminal driver's "no terminal"). QUINTREL_DISPLAY
// (terminal or x11) forces either.
#pragma once

#include <string>

namespace platform::shell {

enum class DisplayKind { Terminal, X11, Invalid };

struct DisplayChoice {
  DisplayKind kind = DisplayKind::Terminal;
  std::string error;  // Invalid: what is wrong, for standard error
};

// `stdioTerminal`: standard input and output are both a terminal;
// `display` and `forced` are the values of DISPLAY and QUINTREL_DISPLAY
// (nullptr when not set; an empty value counts as not set).
DisplayChoice ChooseDisplay(bool stdioTerminal, const char* display, const char* forced);

// The same for this process, from its standard files and environment.
DisplayChoice ChooseDisplayForProcess();

}  // namespace platform::shell
