// The choice of display.
#include "shell/display_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform::shell {
namespace {

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

DisplayChoice ChooseDisplay(bool stdioTerminal, const char* display, const char* forced) {
  DisplayChoice choice;
  // A set override is settled entirely in this block, so DISPLAY and the standard files count only
  // without one. The match is exact: "X11" in capitals ends as Invalid.
  if (IsSet(forced)) {
    if (std::strcmp(forced, "terminal") == 0) return choice;
    if (std::strcmp(forced, "x11") == 0) {
      choice.kind = DisplayKind::X11;
      return choice;
    }
    choice.kind = DisplayKind::Invalid;
    choice.error = std::string("QUINTREL_DISPLAY is \"") + forced + "\": terminal or x11 expected";
    return choice;
  }
  // The kind starts as Terminal, so only this case changes it.
  if (!stdioTerminal && IsSet(display)) choice.kind = DisplayKind::X11;
  return choice;
}

DisplayChoice ChooseDisplayForProcess() {
  // Both must be terminals: with output piped and DISPLAY=:0, X11 is chosen.
  bool stdioTerminal = isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
  return ChooseDisplay(stdioTerminal, std::getenv("DISPLAY"), std::getenv("QUINTREL_DISPLAY"));
}

}  // namespace platform::shell
