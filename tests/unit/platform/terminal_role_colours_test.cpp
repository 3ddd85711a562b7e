// The roles' colours as the terminal display writes them on a real terminal
// (a pseudo-terminal), read back by libvterm's screen: every role shows in
// the colours of its look, and roles of the same colours side by side are
// written with no colour change between them (the terminal library sends
// the colours again wherever the colour pair changes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/terminal/role_look.h"
#include "terminal_display_run.h"
#include "vterm_reference_screen.h"

namespace {

using platform::display::Role;
using platform::display::Screen;
using platform::display::terminal::LookOf;
using platform::display::terminal::RoleLook;

constexpr int kCols = 30;
constexpr int kRows = 4;

// Every role of the dialogs (not Inked, which has colours of its own).
constexpr Role kRoles[] = {
    Role::Desktop,    Role::Window,           Role::Border, Role::Title,         Role::TitleActive,
    Role::Field,      Role::FieldFocused,     Role::Button, Role::ButtonFocused, Role::Icon,
    Role::WindowList, Role::WindowListActive, Role::Notice, Role::Selection,
};

// A screen whose cells take `roles` in turn, row after row.
Screen ScreenOf(const std::vector<Role>& roles) {
  Screen screen;
  screen.Resize(kCols, kRows);
  for (size_t i = 0; i < screen.cells.size(); ++i) {
    screen.cells[i].ch = U'a' + static_cast<char32_t>(i % 26);
    screen.cells[i].role = roles[i % roles.size()];
  }
  return screen;
}

DisplayOutput Show(const Screen& screen) {
  DisplayRun run;
  run.cols = kCols;
  run.rows = kRows;
  run.screens = {screen};
  run.env = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
  return RunDisplayOnPty(run);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// What an update wrote from the screen's first character to its last.
std::string BetweenFirstAndLastCell(const std::string& update, const Screen& screen) {
  std::string first(1, static_cast<char>(screen.cells.front().ch));
  std::string last(1, static_cast<char>(screen.cells.back().ch));
  size_t from = update.find(first);
  size_t to = update.rfind(last);
  if (from == std::string::npos || to == std::string::npos || to < from) return {};
  return update.substr(from, to - from);
}

TEST(TerminalRoleColours, EveryRoleShowsItsColours) {
  Screen screen = ScreenOf(std::vector<Role>(std::begin(kRoles), std::end(kRoles)));
  DisplayOutput output = Show(screen);
  ASSERT_TRUE(output.opened);
  ReferenceScreen shown(kCols, kRows);
  shown.Feed(output.All());
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kCols; ++x) {
      Role role = screen.At(x, y).role;
      RoleLook look = LookOf(role, true);
      platform::display::Cell cell = shown.CellAt(x, y);
      EXPECT_EQ(cell.ink.fg, static_cast<uint32_t>(look.fg))
          << "role " << static_cast<int>(role) << " at " << x << "," << y;
      EXPECT_EQ(cell.ink.bg, static_cast<uint32_t>(look.bg))
          << "role " << static_cast<int>(role) << " at " << x << "," << y;
    }
  }
}

// Runs of roles that share their colours (and their attributes): their
// colours are set before the first cell and not again.
TEST(TerminalRoleColours, RolesOfTheSameColoursNeedNoColourChange) {
  struct Case {
    std::vector<Role> roles;
    const char* background;  // what sets their background
  };
  const Case cases[] = {
      {{Role::Window, Role::Border, Role::Title, Role::Button, Role::WindowList}, "\033[47m"},
      {{Role::Field, Role::ButtonFocused}, "\033[46m"},
      {{Role::TitleActive, Role::WindowListActive, Role::Selection}, "\033[40m"},
  };
  for (const Case& c : cases) {
    RoleLook first = LookOf(c.roles.front(), true);
    for (Role role : c.roles) ASSERT_EQ(LookOf(role, true), first) << static_cast<int>(role);
    Screen screen = ScreenOf(c.roles);
    DisplayOutput output = Show(screen);
    ASSERT_TRUE(output.opened);
    ASSERT_EQ(output.updates.size(), 1u);
    std::string cells = BetweenFirstAndLastCell(output.updates[0], screen);
    ASSERT_FALSE(cells.empty()) << output.updates[0];
    EXPECT_EQ(Count(cells, c.background), 0u)
        << "roles from " << static_cast<int>(c.roles.front()) << ": " << cells;
  }
}

}  // namespace
