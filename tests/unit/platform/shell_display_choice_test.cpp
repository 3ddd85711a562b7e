// The display the process shows its windows on: the terminal when standard
// input and output are one, the X display when DISPLAY names one and there
// is no such terminal, QUINTREL_DISPLAY forcing either; any other forced
// value is refused with a message that names it.
#include <gtest/gtest.h>

#include "shell/display_choice.h"

namespace {

using platform::shell::ChooseDisplay;
using platform::shell::DisplayKind;

struct ChoiceCase {
  bool stdioTerminal;
  const char* display;
  const char* forced;
  DisplayKind expected;
};

TEST(DisplayChoice, Table) {
  const ChoiceCase cases[] = {
      {true, ":0", nullptr, DisplayKind::Terminal},      // a terminal wins over DISPLAY
      {false, ":0", nullptr, DisplayKind::X11},          // no terminal: the X display
      {false, nullptr, nullptr, DisplayKind::Terminal},  // neither: the terminal says why
      {false, "", nullptr, DisplayKind::Terminal},       // an empty DISPLAY names nothing
      {true, nullptr, "x11", DisplayKind::X11},          // forced, even in a terminal
      {false, ":0", "terminal", DisplayKind::Terminal},
      {false, ":0", "", DisplayKind::X11},  // an empty QUINTREL_DISPLAY forces nothing
      {true, ":0", "X11", DisplayKind::Invalid},
      {false, ":0", "wayland", DisplayKind::Invalid},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(std::string(c.stdioTerminal ? "terminal" : "no terminal") +
                 ", DISPLAY=" + (c.display ? c.display : "(unset)") +
                 ", QUINTREL_DISPLAY=" + (c.forced ? c.forced : "(unset)"));
    EXPECT_EQ(ChooseDisplay(c.stdioTerminal, c.display, c.forced).kind, c.expected);
  }
}

TEST(DisplayChoice, RefusalNamesTheValueAndTheChoices) {
  std::string error = ChooseDisplay(true, nullptr, "wayland").error;
  EXPECT_NE(error.find("\"wayland\""), std::string::npos) << error;
  EXPECT_NE(error.find("terminal or x11"), std::string::npos) << error;
}

}  // namespace
