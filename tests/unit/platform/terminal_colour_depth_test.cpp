// The colour depth a text session's cells get from the terminal's
// description (its colours, RGB, Tc) and the environment (TERM,
// COLORTERM); the Linux console never gets 24-bit colour.
#include <gtest/gtest.h>

#include "display/terminal/colour_depth.h"

namespace {

using platform::display::terminal::ChooseColourDepth;
using platform::display::terminal::ColourDepth;
using platform::display::terminal::ColourFacts;
using enum ColourDepth;

// Equals 16777216, one colour for each 24-bit value. DirectCountAlone shows that this count is
// enough for Direct without the RGB flag, while the same count under TERM "linux" gives Palette.
constexpr int kDirect = 1 << 24;

// Rows fill this by position, and the inner braces fill ColourFacts in its own declaration order.
// Swapping the two neighbouring flags, RGB and Tc, would still compile, so check the order when
// either struct changes.
struct DepthCase {
  // Becomes part of the test's name, so it must be unique in the table and use only letters,
  // digits and underscores.
  const char* name;
  ColourFacts facts;
  ColourDepth expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DepthCase. A failing case then prints its name instead of the struct's raw bytes.
void PrintTo(const DepthCase& c, std::ostream* out) { *out << c.name; }

class ColourDepthChoice : public testing::TestWithParam<DepthCase> {};

// Rows work in pairs that differ in one fact. Eight colours with COLORTERM "truecolor" give
// DirectSgr for TERM "xterm" but Basic8 for "linux", so only the terminal's type can explain the
// difference.
TEST_P(ColourDepthChoice, FollowsTheRule) {
  EXPECT_EQ(ChooseColourDepth(GetParam().facts), GetParam().expected);
}

// Facts: colour on, colours, RGB, Tc, TERM, COLORTERM; the depth chosen.
// clang-format off
const DepthCase kTerminals[] = {
    {"NoColour",                  {false, 256, true, true, "xterm-direct", "truecolor"}, None},
    {"Vt100",                     {true, 0, false, false, "vt100", ""}, None},
    {"Xterm8",                    {true, 8, false, false, "xterm", ""}, Basic8},
    {"Xterm16",                   {true, 16, false, false, "xterm-16color", ""}, Basic16},
    {"Xterm256",                  {true, 256, false, false, "xterm-256color", ""}, Palette},
    {"XtermDirect",               {true, kDirect, true, false, "xterm-direct", ""}, Direct},
    {"DirectCountAlone",          {true, kDirect, false, false, "mlterm-direct", ""}, Direct},
    {"RgbWithFewerColours",       {true, 256, true, false, "some-rgb", ""}, DirectSgr},
    {"TcFlag",                    {true, 256, false, true, "tmux-256color", ""}, DirectSgr},
    {"ColortermTruecolor",        {true, 256, false, false, "xterm-256color", "truecolor"}, DirectSgr},
    {"Colorterm24bit",            {true, 256, false, false, "xterm-256color", "24bit"}, DirectSgr},
    {"ColortermOnEightColours",   {true, 8, false, false, "xterm", "truecolor"}, DirectSgr},
    {"ColortermOtherValue",       {true, 256, false, false, "xterm-256color", "yes"}, Palette},
    {"LinuxIgnoresColorterm",     {true, 8, false, false, "linux", "truecolor"}, Basic8},
    {"Linux16IgnoresColorterm",   {true, 16, false, false, "linux-16color", "24bit"}, Basic16},
    {"LinuxIgnoresTc",            {true, 8, true, true, "linux", ""}, Basic8},
    {"LinuxIgnoresADirectCount",  {true, kDirect, true, false, "linux", ""}, Palette},
    {"GnuScreenIgnoresColorterm", {true, 256, false, false, "screen-256color", "truecolor"}, Palette},
    {"GnuScreenWithTc",           {true, 256, false, true, "screen-256color", ""}, DirectSgr},
    {"TmuxTypeTakesColorterm",    {true, 256, false, false, "tmux-256color", "truecolor"}, DirectSgr},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Terminals, ColourDepthChoice, testing::ValuesIn(kTerminals),
                         [](const testing::TestParamInfo<DepthCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
