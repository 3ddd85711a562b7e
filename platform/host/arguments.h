// The parameter text of a start request, split into a program's arguments.
#pragma once

#include <string>
#include <vector>

#include "os2/base.h"

namespace platform::host {

// Blanks (space, tab) separate arguments. Single or double quotes group
// blanks into an argument and are removed; "" or '' alone make an empty
// argument. A backslash is an ordinary character, except that \" and \'
// stand for the quote character itself. Nothing is expanded. Appends the
// arguments to `out`; ERROR_INVALID_PARAMETER when a quote is not closed
// (then `out` is unchanged). A null text has no arguments.
APIRET SplitArguments(const char* text, std::vector<std::string>& out);

}  // namespace platform::host
