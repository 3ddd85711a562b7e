// Dialog units in the display's units: a horizontal unit is a quarter of
// the character box's width, a vertical one an eighth of its height,
// rounded to the nearest unit (halves away from zero); y counts up from
// the dialog's bottom edge in dialog units and down from its top in the
// display's.
#include <gtest/gtest.h>

#include "dialog/load_dialog.h"

namespace {

using platform::dialog::ItemRect;
using platform::display::Rect;
using platform::display::Size;

struct UnitsCase {
  Size box;
  Rect expected;
};

TEST(DialogUnits, ItemAt4x8Sized40x12InADialog88High) {
  const UnitsCase cases[] = {
      {{1, 1}, {1, 9, 10, 2}},      // the terminal's cells: 68 / 8 = 8.5 rounds to 9
      {{7, 16}, {7, 136, 70, 24}},  // a 7 x 16 pixel font
      {{6, 13}, {6, 111, 60, 20}},  // 110.5 and 19.5 round up
      {{10, 22}, {10, 187, 100, 33}},
  };
  for (const UnitsCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.box.cx) + "x" + std::to_string(c.box.cy));
    EXPECT_EQ(ItemRect(4, 8, 40, 12, 88, c.box), c.expected);
  }
}

TEST(DialogUnits, TinyItemsKeepOneUnit) {
  EXPECT_EQ(ItemRect(0, 0, 1, 1, 8, Size{1, 1}), (Rect{0, 1, 1, 1}));
  EXPECT_EQ(ItemRect(0, 0, 1, 1, 8, Size{7, 16}), (Rect{0, 14, 2, 2}));
}

}  // namespace
