// Which terminal the terminal display draws on, and the identity of the
// desktop it shows there: each terminal is a desktop of its own, known by
// its device number.
#pragma once

#include <string>

namespace platform::display::terminal {

// The terminal display draws on standard input and output when both are
// terminals; else it opens the controlling terminal.
bool DrawsOnStandardFiles();

// The controlling terminal of the process.
inline constexpr const char* kControllingTerminal = "/dev/tty";

// The identity of the terminal open on `fd` ("tty136.3"), or "none".
std::string TerminalIdentity(int fd);

// The identity of the terminal the terminal display would draw on, by the
// choice above, without opening the display; "none" for a process without
// a terminal.
std::string ChosenTerminalIdentity();

}  // namespace platform::display::terminal
