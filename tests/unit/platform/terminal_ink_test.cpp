// A text session's colours mapped down to the colours the real terminal
// has: the palette kept where it fits, 24-bit colours to the nearest of
// the 256, everything to the nearest of the 16 or the 8.
#include <gtest/gtest.h>

#include "display/terminal/ink_style.h"

namespace {

using platform::display::kInkDefault;
using platform::display::kInkRgb;
using platform::display::terminal::ColourFor;

struct ColourCase {
  const char* name;
  uint32_t colour;
  int available;
  int expected;
};

class ColourMapping : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourMapping, GivesTheNearestColourTheTerminalHas) {
  EXPECT_EQ(ColourFor(GetParam().colour, GetParam().available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourMapping,
    testing::Values(ColourCase{"DefaultStaysDefault", kInkDefault, 256, -1},
                    ColourCase{"PaletteKeptOn256", 200, 256, 200},
                    ColourCase{"BasicKeptOn8", 4, 8, 4}, ColourCase{"BrightKeptOn16", 9, 16, 9},
                    ColourCase{"BrightToPlainOn8", 9, 8, 1},
                    ColourCase{"RgbToCubeOn256", kInkRgb | 0xff0000, 256, 196},
                    ColourCase{"RgbNearCubeLevel", kInkRgb | 0x5f87af, 256, 67},
                    ColourCase{"RgbGreyToGreyRamp", kInkRgb | 0x808080, 256, 244},
                    ColourCase{"RgbToBasicOn16", kInkRgb | 0xfe0101, 16, 9},
                    ColourCase{"RgbToBasicOn8", kInkRgb | 0x00c000, 8, 2},
                    ColourCase{"CubeToBasicOn16", 21, 16, 4},
                    ColourCase{"GreyRampToBasicOn8", 255, 8, 7}),
    [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

}  // namespace
