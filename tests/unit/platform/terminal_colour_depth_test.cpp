// The colour depth a text session's cells get from the terminal's
// description (its colours, RGB, Tc) and the environment (TERM,
// COLORTERM); the Linux console never gets 24-bit colour.
#include <gtest/gtest.h>

#include "display/terminal/colour_depth.h"

namespace {

using platform::display::terminal::ChooseColourDepth;
using platform::display::terminal::ColourDepth;
using platform::display::terminal::ColourFacts;

constexpr int kDirect = 1 << 24;

struct DepthCase {
  const char* name;
  ColourFacts facts;
  ColourDepth expected;
};

void PrintTo(const DepthCase& c, std::ostream* out) { *out << c.name; }

class ColourDepthChoice : public testing::TestWithParam<DepthCase> {};

TEST_P(ColourDepthChoice, FollowsTheRule) {
  EXPECT_EQ(ChooseColourDepth(GetParam().facts), GetParam().expected);
}

// Facts: colour on, colours, RGB, Tc, TERM, COLORTERM.
INSTANTIATE_TEST_SUITE_P(
    Terminals, ColourDepthChoice,
    testing::Values(
        DepthCase{
            "NoColour", {false, 256, true, true, "xterm-direct", "truecolor"}, ColourDepth::None},
        DepthCase{"Vt100", {true, 0, false, false, "vt100", ""}, ColourDepth::None},
        DepthCase{"Xterm8", {true, 8, false, false, "xterm", ""}, ColourDepth::Basic8},
        DepthCase{"Xterm16", {true, 16, false, false, "xterm-16color", ""}, ColourDepth::Basic16},
        DepthCase{
            "Xterm256", {true, 256, false, false, "xterm-256color", ""}, ColourDepth::Palette},
        DepthCase{
            "XtermDirect", {true, kDirect, true, false, "xterm-direct", ""}, ColourDepth::Direct},
        DepthCase{"DirectCountAlone",
                  {true, kDirect, false, false, "mlterm-direct", ""},
                  ColourDepth::Direct},
        DepthCase{"RgbWithFewerColours",
                  {true, 256, true, false, "some-rgb", ""},
                  ColourDepth::DirectSgr},
        DepthCase{"TcFlag", {true, 256, false, true, "tmux-256color", ""}, ColourDepth::DirectSgr},
        DepthCase{"ColortermTruecolor",
                  {true, 256, false, false, "xterm-256color", "truecolor"},
                  ColourDepth::DirectSgr},
        DepthCase{"Colorterm24bit",
                  {true, 256, false, false, "xterm-256color", "24bit"},
                  ColourDepth::DirectSgr},
        DepthCase{"ColortermOnEightColours",
                  {true, 8, false, false, "xterm", "truecolor"},
                  ColourDepth::DirectSgr},
        DepthCase{"ColortermOtherValue",
                  {true, 256, false, false, "xterm-256color", "yes"},
                  ColourDepth::Palette},
        DepthCase{"LinuxIgnoresColorterm",
                  {true, 8, false, false, "linux", "truecolor"},
                  ColourDepth::Basic8},
        DepthCase{"Linux16IgnoresColorterm",
                  {true, 16, false, false, "linux-16color", "24bit"},
                  ColourDepth::Basic16},
        DepthCase{"LinuxIgnoresTc", {true, 8, true, true, "linux", ""}, ColourDepth::Basic8},
        DepthCase{"LinuxIgnoresADirectCount",
                  {true, kDirect, true, false, "linux", ""},
                  ColourDepth::Palette},
        DepthCase{"GnuScreenIgnoresColorterm",
                  {true, 256, false, false, "screen-256color", "truecolor"},
                  ColourDepth::Palette},
        DepthCase{"GnuScreenWithTc",
                  {true, 256, false, true, "screen-256color", ""},
                  ColourDepth::DirectSgr},
        DepthCase{"TmuxTypeTakesColorterm",
                  {true, 256, false, false, "tmux-256color", "truecolor"},
                  ColourDepth::DirectSgr}),
    [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

}  // namespace
