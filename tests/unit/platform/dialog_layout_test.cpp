// Dialog 600 on screen: where its items stand, what they show, and a
// terminal too small for it.
#include <gtest/gtest.h>
#include <os2.h>

#include "headless_session.h"
#include "pm/window.h"

namespace {

using headless::CellRect;
using headless::ScreenRectOf;
using platform::testing::FindOnScreen;

// Rectangles that merely touch do not overlap: one at x 2 with width 40 ends before column 42,
// where a neighbour may begin.
bool Overlap(const CellRect& a, const CellRect& b) {
  return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const CellRect& inner, const CellRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
         inner.y + inner.cy <= outer.y + outer.cy;
}

// The screen size is given explicitly because the expected positions follow from it: a frame that
// does not fit at its template place is shifted.
class Dialog600Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg = headless::LoadLauncherDialog();
    ASSERT_NE(dlg, NULLHANDLE);
  }
  headless::Session session{80, 24};
  HWND dlg = NULLHANDLE;
};

TEST_F(Dialog600Layout, FrameAndFieldsStandWhereTheUnitsPutThem) {
  // 299 x 148 units: a client area of 75 x 19 cells and a border all round;
  // pushed left and up just enough to be fully visible above the window list.
  CellRect frame = ScreenRectOf(dlg);
  // Four units make a column and eight a row: 299 / 4 = 74.75 gives 75 columns and 148 / 8 = 18.5
  // gives 19 rows. The border adds 2 to each.
  EXPECT_EQ(frame.cx, 77);
  EXPECT_EQ(frame.cy, 21);
  // 80 - 77 = 3, so the frame ends at the right edge of the screen.
  EXPECT_EQ(frame.x, 3);
  EXPECT_EQ(frame.y, 0);

  struct Case {
    ULONG id;
    CellRect want;  // relative to the client area
  };
  const Case cases[] = {
      {601, {2, 2, 40, 1}},  {602, {2, 5, 40, 1}},   {603, {2, 8, 40, 1}},  {611, {2, 11, 40, 1}},
      {604, {45, 2, 26, 1}}, {610, {45, 9, 25, 1}},  {614, {47, 13, 6, 1}}, {615, {56, 13, 7, 1}},
      {1, {1, 16, 13, 2}},   {616, {30, 16, 13, 2}}, {612, {3, 13, 20, 1}},
  };
  for (const auto& c : cases) {
    CellRect r = ScreenRectOf(WinWindowFromID(dlg, c.id));
    // Takes off the frame's place and its one-cell border. Item 601 at client column 2 stands at
    // screen column 3 + 1 + 2 = 6.
    EXPECT_EQ(r.x - frame.x - 1, c.want.x) << c.id;
    EXPECT_EQ(r.y - frame.y - 1, c.want.y) << c.id;
    EXPECT_EQ(r.cx, c.want.cx) << c.id;
    EXPECT_EQ(r.cy, c.want.cy) << c.id;
  }
}

TEST_F(Dialog600Layout, NoTwoItemsOverlapAndEachGroupBoxHoldsItsButtons) {
  CellRect frame = ScreenRectOf(dlg);
  // The frame without its border: 75 x 19 cells starting at column 4, row 1.
  CellRect client{frame.x + 1, frame.y + 1, frame.cx - 2, frame.cy - 2};
  std::vector<HWND> items;
  std::vector<HWND> boxes;
  for (HWND kid : platform::pm::FindWindow(dlg)->children) {
    auto* w = platform::pm::FindWindow(kid);
    // The low four bits of the style tell the kinds of static controls apart. In other classes the
    // same bits mean something else, so the class is checked first.
    bool groupBox = w->classAtom == platform::pm::kClassStatic && (w->style & 0xf) == SS_GROUPBOX;
    (groupBox ? boxes : items).push_back(kid);
  }
  // Group boxes are kept out of the overlap check because they surround their buttons and would
  // overlap them by design.
  ASSERT_EQ(items.size(), 22u);
  for (size_t i = 0; i < items.size(); ++i) {
    CellRect a = ScreenRectOf(items[i]);
    EXPECT_TRUE(Inside(a, client)) << "item " << i;
    // Starting at i + 1 compares each pair once and no item with itself.
    for (size_t j = i + 1; j < items.size(); ++j)
      EXPECT_FALSE(Overlap(a, ScreenRectOf(items[j]))) << "items " << i << " and " << j;
  }
  // "Type", "Foreground" and the unnamed box, in template order.
  ASSERT_EQ(boxes.size(), 3u);
  // Listed in the same order as boxes, since the loop below pairs the two by index.
  const std::vector<ULONG> held[] = {{604, 605, 606, 607, 608, 609, 610}, {614, 615}, {612, 613}};
  for (size_t b = 0; b < 3; ++b) {
    CellRect box = ScreenRectOf(boxes[b]);
    // One cell less on each side, so a button standing on the box's line counts as outside.
    CellRect inner{box.x + 1, box.y + 1, box.cx - 2, box.cy - 2};
    EXPECT_TRUE(Inside(box, client)) << "box " << b;
    for (ULONG id : held[b])
      EXPECT_TRUE(Inside(ScreenRectOf(WinWindowFromID(dlg, id)), inner))
          << "box " << b << " " << id;
  }
}

TEST_F(Dialog600Layout, ShowsEveryTextTitleAndMarksWithoutTildes) {
  for (const char* text : {"QUINTREL",
                           "Program",
                           "Parameters",
                           "Startup Directory",
                           "Environment Variables",
                           " Type ",
                           " Foreground ",
                           "( ) Presentation Manager",
                           "( ) OS/2 Window",
                           "( ) OS/2 Fullscreen",
                           "( ) DOS Window",
                           "( ) DOS Fullscreen",
                           "( ) Windows Seamless",
                           "( ) Windows FullScreen",
                           "(•) No",
                           "( ) Yes",
                           "[ Run ]",
                           "[ Clear ]",
                           "[ Exit ]",
                           "( ) DosStartSession",
                           "( ) WinStartApp",
                           " Quintrel "}) {
    if (std::string(text) == " Quintrel ") continue;  // no window-list entry in this test
    EXPECT_GE(FindOnScreen(text).first, 0) << text;
  }
  EXPECT_EQ(FindOnScreen("~").first, -1);
  // The title sits in the frame's top line.
  EXPECT_EQ(FindOnScreen("QUINTREL").second, 0);
}

TEST_F(Dialog600Layout, MnemonicLettersAreMarked) {
  platform::Screen screen = platform::testing::CurrentScreen();
  for (const char* label : {"[ Run ]", "[ Clear ]", "[ Exit ]"}) {
    auto [x, y] = FindOnScreen(label);
    ASSERT_GE(x, 0) << label;
    // In "[ Run ]" the bracket is at offset 0, the R at 2 and the u at 3; the mark must cover the
    // first letter and stop there.
    EXPECT_TRUE(screen.At(x + 2, y).mnemonic) << label;
    EXPECT_FALSE(screen.At(x + 3, y).mnemonic) << label;
  }
}

TEST_F(Dialog600Layout, FocusedFieldShowsTheCaret) {
  platform::Screen screen = platform::testing::CurrentScreen();
  CellRect field = ScreenRectOf(WinWindowFromID(dlg, 601));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 601));
  EXPECT_TRUE(screen.caretVisible);
  // The field is still empty, so the caret stands in its first cell.
  EXPECT_EQ(screen.caretX, field.x);
  EXPECT_EQ(screen.caretY, field.y);
  // Five cells in, past any text, the field still has the focused look: the role fills its width.
  EXPECT_EQ(screen.At(field.x + 5, field.y).role, platform::Role::FieldFocused);
}

TEST_F(Dialog600Layout, TooSmallATerminalShowsANoticeUntilItGrows) {
  platform::testing::ResizeDisplay(60, 20);
  platform::testing::PumpMessages();
  auto lines = platform::testing::ScreenLines();
  // The size asked for is the 77 x 21 frame plus one row for the window list.
  EXPECT_NE(lines[0].find("77 x 22"), std::string::npos) << lines[0];
  EXPECT_EQ(platform::testing::CurrentScreen().At(0, 0).role, platform::Role::Notice);
  EXPECT_EQ(FindOnScreen("QUINTREL").first, -1);

  // Exactly the size the notice named, so this pins the limit: one that demanded more would still
  // show the notice.
  platform::testing::ResizeDisplay(77, 22);
  platform::testing::PumpMessages();
  EXPECT_EQ(FindOnScreen("QUINTREL").second, 0);
  EXPECT_EQ(FindOnScreen("77 x 22").first, -1);

  platform::testing::ResizeDisplay(80, 24);
  platform::testing::PumpMessages();
  // In 77 columns the frame fits from column 0 alone; back at 80 it has to be placed anew at 3 and
  // not stay there.
  EXPECT_EQ(ScreenRectOf(dlg).x, 3);
}

TEST_F(Dialog600Layout, DialogStandsAtItsTemplatePlaceOnALargeScreen) {
  platform::testing::ResizeDisplay(132, 50);
  platform::testing::PumpMessages();
  // x 91 units is column 23; y 60 units is 8 rows above the desktop's bottom.
  CellRect frame = ScreenRectOf(dlg);
  EXPECT_EQ(frame.x, 23);
  // The last of the 50 rows belongs to the window list, which leaves 49. The sum is the row just
  // below the frame, 41, so the frame starts at row 20.
  EXPECT_EQ(frame.y + frame.cy, 49 - 8);
}

}  // namespace
