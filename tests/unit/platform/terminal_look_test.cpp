// The terminal's colour scheme and its NO_COLOR form: every state the user
// must tell apart looks different, and a mnemonic's underline shows.
#include <gtest/gtest.h>

#include <cstddef>

#include "display/terminal/role_look.h"

namespace platform::display::terminal {
namespace {

// Compares what LookOf returns for the roles of the display, with no terminal opened. The checks
// on pairs and on mnemonics run through the parameterised fixture, once with colour and once
// without, because both forms must keep them. The other LookOf tests fix the flag, since what they
// ask of fg and bg holds in one form only. No state passes from one test to another.
struct RolePair {
  Role plain;
  Role marked;
};

// Each pair must look different, or the user cannot see the state.
constexpr RolePair kDistinct[] = {
    {Role::Field, Role::FieldFocused},  {Role::Button, Role::ButtonFocused},
    {Role::Title, Role::TitleActive},   {Role::WindowList, Role::WindowListActive},
    {Role::Window, Role::Field},        {Role::Window, Role::Notice},
    {Role::Desktop, Role::Notice},      {Role::Window, Role::ButtonFocused},
    {Role::Window, Role::FieldFocused}, {Role::FieldFocused, Role::Selection},
};

// Roles whose text may carry a mnemonic or sits next to one.
constexpr Role kMnemonicRoles[] = {Role::Window, Role::Button, Role::ButtonFocused, Role::Title,
                                   Role::TitleActive};

// Listed by hand: a role added to the enum escapes the loops over this array until it is added
// here too.
constexpr Role kAllRoles[] = {
    Role::Desktop,    Role::Window,           Role::Border, Role::Title,         Role::TitleActive,
    Role::Field,      Role::FieldFocused,     Role::Button, Role::ButtonFocused, Role::Icon,
    Role::WindowList, Role::WindowListActive, Role::Notice, Role::Selection};

class TerminalLook : public ::testing::TestWithParam<bool> {};

TEST_P(TerminalLook, StatesAreDistinct) {
  bool colour = GetParam();
  for (const RolePair& pair : kDistinct) {
    // Whole looks are compared. Without colour both sides have Default for fg and bg, so the
    // difference must come from something else, such as the attributes.
    EXPECT_NE(LookOf(pair.plain, colour), LookOf(pair.marked, colour))
        << "roles " << static_cast<int>(pair.plain) << " and " << static_cast<int>(pair.marked);
  }
}

TEST_P(TerminalLook, MnemonicUnderlineShows) {
  bool colour = GetParam();
  for (Role role : kMnemonicRoles) {
    // If the role's own look had this bit set, adding it for the mnemonic would change nothing and
    // the letter would look like its neighbours.
    EXPECT_EQ(LookOf(role, colour).attributes & kMnemonicAttribute, 0)
        << "role " << static_cast<int>(role) << " already has the mnemonic's attribute";
  }
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalLook, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Names the runs, as in
                           // Terminal/TerminalLook.StatesAreDistinct/NoColor; without this they
                           // would end in 0 and 1.
                           return std::string(info.param ? "Colour" : "NoColor");
                         });

TEST(TerminalLookColour, DialogStandsOutFromTheDesktop) {
  EXPECT_NE(LookOf(Role::Desktop, true).bg, LookOf(Role::Window, true).bg);
  EXPECT_NE(LookOf(Role::Desktop, true).bg, LookOf(Role::Border, true).bg);
}

TEST(TerminalLookColour, TextIsReadableOnItsBackground) {
  for (Role role : kAllRoles) {
    RoleLook look = LookOf(role, true);
    // Default is whatever the terminal uses, unknown here, so the fg and bg comparison below means
    // something only once both are real colours.
    EXPECT_NE(look.fg, Colour::Default) << "role " << static_cast<int>(role);
    EXPECT_NE(look.bg, Colour::Default) << "role " << static_cast<int>(role);
    EXPECT_NE(look.fg, look.bg) << "role " << static_cast<int>(role);
  }
}

TEST(TerminalLookNoColor, UsesNoColourAtAll) {
  for (Role role : kAllRoles) {
    RoleLook look = LookOf(role, false);
    EXPECT_EQ(look.fg, Colour::Default) << "role " << static_cast<int>(role);
    EXPECT_EQ(look.bg, Colour::Default) << "role " << static_cast<int>(role);
  }
}

TEST(TerminalLookNoColor, RequestedByAnyNonEmptyValue) {
  struct Case {
    const char* value;
    bool requested;
  };
  // The text itself does not matter, so "0" and "no" request it too; null stands for an unset
  // variable.
  const Case cases[] = {{nullptr, false}, {"", false}, {"1", true}, {"0", true}, {"no", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(NoColorRequested(c.value), c.requested) << (c.value ? c.value : "(unset)");
  }
}

}  // namespace
}  // namespace platform::display::terminal
