// The compiled launcher dialog, item by item, and what its styles make of
// it: the groups and the tab order that the dialog manager derives; then
// dialog 600 on screen: where its items stand, what they show, and a
// terminal too small for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_session.h"
#include "launcher.h"
#include "os2.h"
#include "pm/window.h"
#include "resources/dialog_template.h"

namespace {

using platform::resources::DialogItemTemplate;
using platform::resources::DialogTemplate;

constexpr ULONG kFrame = 1, kButton = 3, kStatic = 5, kEntry = 6;
// The 16-bit form of -1, shared by the items that need no id of their own.
constexpr USHORT kNoId = 0xffff;

constexpr ULONG kEntryStyle = WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;
// The style of the radio buttons that follow the first one of their group. It has neither WS_GROUP
// nor WS_TABSTOP, so such a button continues the group and is no tab stop itself.
constexpr ULONG kTypeStyle = WS_VISIBLE | BS_NOCURSORSELECT | BS_AUTORADIOBUTTON;
constexpr ULONG kPushStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Each label carries WS_GROUP, so it closes the group before it and forms one of its own.
constexpr ULONG kLabelStyle = WS_VISIBLE | WS_GROUP | SS_TEXT | DT_LEFT | DT_TOP;

struct ExpectedItem {
  ULONG classAtom;
  const char* text;
  USHORT id;
  // In dialog units, with y counted upwards from the bottom edge. The layout tests below turn them
  // into cells at 4 units to a column and 8 to a row.
  SHORT x, y, cx, cy;
  ULONG style;
};

// The rows stand in template order, frame first. That order matters beyond this comparison, since
// groups and tab order are both derived from it.
const ExpectedItem kExpected[] = {
    {kFrame, "QUINTREL", 600, 91, 60, 299, 148,
     WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER | FS_SCREENALIGN},
    {kEntry, "", 601, 6, 125, 161, 8, kEntryStyle},
    {kEntry, "", 602, 6, 103, 161, 8, kEntryStyle},
    {kEntry, "", 603, 6, 80, 161, 8, kEntryStyle},
    {kEntry, "", 611, 6, 56, 161, 8, kEntryStyle},
    {kStatic, "Type", kNoId, 175, 55, 116, 90, WS_VISIBLE | WS_GROUP | SS_GROUPBOX},
    {kButton, "Presentation Manager", 604, 181, 126, 103, 10,
     WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_NOCURSORSELECT | BS_AUTORADIOBUTTON},
    {kButton, "OS/2 Window", 605, 181, 116, 93, 10, kTypeStyle},
    {kButton, "OS/2 Fullscreen", 606, 181, 106, 93, 10, kTypeStyle},
    {kButton, "DOS Window", 607, 181, 96, 93, 10, kTypeStyle},
    {kButton, "DOS Fullscreen", 608, 181, 86, 93, 10, kTypeStyle},
    {kButton, "Windows Seamless", 609, 181, 76, 93, 10, kTypeStyle},
    {kButton, "Windows FullScreen", 610, 181, 66, 98, 10, kTypeStyle},
    {kStatic, "Foreground", kNoId, 176, 27, 104, 24, WS_VISIBLE | SS_GROUPBOX},
    {kButton, "No", 614, 187, 31, 24, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {kButton, "Yes", 615, 225, 31, 29, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON},
    {kButton, "~Run", 1, 4, 6, 51, 14, kPushStyle},
    {kButton, "~Clear", 2, 61, 6, 51, 14, kPushStyle},
    {kButton, "~Exit", 616, 118, 6, 51, 14, kPushStyle},
    {kStatic, "Program", kNoId, 4, 136, 35, 8, kLabelStyle},
    {kStatic, "Parameters", kNoId, 4, 114, 48, 8, kLabelStyle},
    {kStatic, "Startup Directory", kNoId, 4, 91, 72, 8, kLabelStyle},
    {kStatic, "Environment Variables", kNoId, 4, 67, 94, 8, kLabelStyle},
    {kStatic, "", kNoId, 4, 26, 165, 24, WS_VISIBLE | WS_GROUP | SS_GROUPBOX},
    {kButton, "DosStartSession", 612, 11, 31, 81, 10,
     WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_NOCURSORSELECT | BS_AUTORADIOBUTTON},
    {kButton, "WinStartApp", 613, 97, 31, 65, 10, kTypeStyle},
};

class LauncherDialogTemplate : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests can use dialog_ without
  // checking it for null.
  void SetUp() override {
    dialog_ = platform::resources::FindDialogTemplate(NULLHANDLE, DLG_LAUNCHER);
    ASSERT_NE(dialog_, nullptr);
  }
  // Index 0 is the frame and the controls start at 1. The index is not checked, so callers stay
  // below itemCount.
  const DialogItemTemplate& Item(size_t i) const { return dialog_->items[i]; }

  // The ids of the items that each group holds, a group running from one
  // WS_GROUP item up to the next.
  std::vector<std::vector<USHORT>> Groups() const {
    std::vector<std::vector<USHORT>> groups;
    for (size_t i = 1; i < dialog_->itemCount; ++i) {
      // The first control opens a group even without WS_GROUP, as entry field 601 does; without
      // the empty() test, back() would be called on an empty vector.
      if (groups.empty() || (Item(i).style & WS_GROUP)) groups.emplace_back();
      groups.back().push_back(Item(i).id);
    }
    return groups;
  }

  // Points at the template that FindDialogTemplate returned; the fixture does not free it.
  const DialogTemplate* dialog_ = nullptr;
};

TEST_F(LauncherDialogTemplate, EveryItemAsLaidDown) {
  // Asserted before the loop, which indexes the template and the table with the same counter.
  ASSERT_EQ(dialog_->itemCount, std::size(kExpected));
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    SCOPED_TRACE("item " + std::to_string(i) + " \"" + kExpected[i].text + "\"");
    const ExpectedItem& want = kExpected[i];
    const DialogItemTemplate& got = Item(i);
    EXPECT_EQ(got.classAtom, want.classAtom);
    // An item without text must hold an empty string, not a null pointer.
    ASSERT_NE(got.text, nullptr);
    EXPECT_STREQ(got.text, want.text);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
    EXPECT_EQ(got.style, want.style)
        << std::hex << "got 0x" << got.style << ", want 0x" << want.style;
    EXPECT_EQ(got.frameFlags, i == 0 ? FCF_TITLEBAR : 0u);
  }
}

TEST_F(LauncherDialogTemplate, DialogProperties) {
  EXPECT_EQ(dialog_->id, static_cast<ULONG>(DLG_LAUNCHER));
  EXPECT_EQ(dialog_->codepage, 437);
  EXPECT_EQ(dialog_->focusItem, 0xffff);
  // The frame has a title bar and nothing else: no system menu, no
  // minimize, maximize or sizing.
  EXPECT_EQ(Item(0).frameFlags, static_cast<ULONG>(FCF_TITLEBAR));
  // The push buttons are not default buttons.
  for (USHORT id : {DID_OK, DID_CANCEL, DID_EXIT}) {
    for (size_t i = 1; i < dialog_->itemCount; ++i) {
      if (Item(i).id == id) {
        EXPECT_EQ(Item(i).style & BS_DEFAULT, 0u) << "id " << id;
      }
    }
  }
}

TEST_F(LauncherDialogTemplate, GroupsFollowTheGroupStyle) {
  // Worked from the styles: 601 to 611 have no WS_GROUP and run together until the "Type" box
  // starts a new group. The push buttons 1, 2 and 616 have none either, so they join the group
  // that radio button 614 opened. Removing or adding one WS_GROUP in the dialog shifts these
  // lists.
  const std::vector<std::vector<USHORT>> want = {
      {601, 602, 603, 611},
      {kNoId},                                     // "Type" group box
      {604, 605, 606, 607, 608, 609, 610, kNoId},  // the "Foreground" box falls in here
      {614, 615, 1, 2, 616},
      {kNoId},
      {kNoId},
      {kNoId},
      {kNoId},
      {kNoId},  // the unnamed group box
      {612, 613},
  };
  EXPECT_EQ(Groups(), want);
}

TEST_F(LauncherDialogTemplate, TabStopsInTemplateOrder) {
  std::vector<USHORT> tabStops;
  for (size_t i = 1; i < dialog_->itemCount; ++i)
    if (Item(i).style & WS_TABSTOP) tabStops.push_back(Item(i).id);
  // Of the seven "Type" buttons only 604 is a tab stop, and of the last pair only 612, whereas
  // "No" and "Yes" are both tab stops.
  const std::vector<USHORT> want = {601, 602, 603, 611, 604, 614, 615, 1, 2, 616, 612};
  EXPECT_EQ(tabStops, want);
}

TEST(FindDialogTemplate, OnlyTheProgramsOwnResources) {
  EXPECT_NE(platform::resources::FindDialogTemplate(NULLHANDLE, DLG_LAUNCHER), nullptr);
  // 601 is the id of an item inside the dialog, not of a template, so it must not be found.
  EXPECT_EQ(platform::resources::FindDialogTemplate(NULLHANDLE, 601), nullptr);
  EXPECT_EQ(platform::resources::FindDialogTemplate(NULLHANDLE, 0), nullptr);
  // The right id under another module handle must not fall back to the program's own table.
  EXPECT_EQ(platform::resources::FindDialogTemplate(static_cast<HMODULE>(1), DLG_LAUNCHER),
            nullptr);
}

}  // namespace

namespace {

using headless::CellRect;
using headless::ScreenRectOf;
using platform::testing::FindOnScreen;

// The comparisons are strict, so rectangles that only touch do not overlap: with a at x 0 and 5
// wide and b at x 5, 5 < 5 is false.
bool Overlap(const CellRect& a, const CellRect& b) {
  return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const CellRect& inner, const CellRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
         inner.y + inner.cy <= outer.y + outer.cy;
}

class Dialog600Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg = headless::LoadLauncherDialog();
    ASSERT_NE(dlg, NULLHANDLE);
  }
  // A member, so it is constructed before SetUp runs and the 80 by 24 display exists when the
  // dialog is loaded.
  headless::Session session{80, 24};
  HWND dlg = NULLHANDLE;
};

TEST_F(Dialog600Layout, FrameAndFieldsStandWhereTheUnitsPutThem) {
  // 299 x 148 units: a client area of 75 x 19 cells and a border all round;
  // pushed left and up just enough to be fully visible above the window list.
  CellRect frame = ScreenRectOf(dlg);
  // 299 / 4 = 74.75 rounds to 75 columns and 148 / 8 = 18.5 to 19 rows; the border adds two to
  // each.
  EXPECT_EQ(frame.cx, 77);
  EXPECT_EQ(frame.cy, 21);
  // The template's x of 91 units is column 23, but 23 + 77 passes the 80 columns, leaving 80 - 77
  // = 3. The bottom edge belongs 8 rows above the 23-row desktop's end, which would put the top at
  // 15 - 21 = -6, so row 0 is wanted.
  EXPECT_EQ(frame.x, 3);
  EXPECT_EQ(frame.y, 0);

  struct Case {
    ULONG id;
    CellRect want;  // relative to the client area
  };
  // Field 601 at 6, 125 with size 161 by 8: column 1.5 rounds to 2, the width 40.25 to 40, and the
  // bottom 15.6 to 16, so the top row is 19 - 16 - 1 = 2. Plain rounding does not give every row:
  // 614 at y 31 would land on row 14, while 13 is wanted.
  const Case cases[] = {
      {601, {2, 2, 40, 1}},  {602, {2, 5, 40, 1}},   {603, {2, 8, 40, 1}},  {611, {2, 11, 40, 1}},
      {604, {45, 2, 26, 1}}, {610, {45, 9, 25, 1}},  {614, {47, 13, 6, 1}}, {615, {56, 13, 7, 1}},
      {1, {1, 16, 13, 2}},   {616, {30, 16, 13, 2}}, {612, {3, 13, 20, 1}},
  };
  for (const auto& c : cases) {
    CellRect r = ScreenRectOf(WinWindowFromID(dlg, c.id));
    // Taking off one more cell for the border makes the position relative to the client area, as
    // the table has it.
    EXPECT_EQ(r.x - frame.x - 1, c.want.x) << c.id;
    EXPECT_EQ(r.y - frame.y - 1, c.want.y) << c.id;
    EXPECT_EQ(r.cx, c.want.cx) << c.id;
    EXPECT_EQ(r.cy, c.want.cy) << c.id;
  }
}

TEST_F(Dialog600Layout, NoTwoItemsOverlapAndEachGroupBoxHoldsItsButtons) {
  CellRect frame = ScreenRectOf(dlg);
  // The frame without its border of one cell on each side.
  CellRect client{frame.x + 1, frame.y + 1, frame.cx - 2, frame.cy - 2};
  std::vector<HWND> items;
  std::vector<HWND> boxes;
  for (HWND kid : platform::pm::FindWindow(dlg)->children) {
    auto* w = platform::pm::FindWindow(kid);
    // The low four bits of a static control's style hold its kind; the mask drops the other bits,
    // such as WS_VISIBLE, before comparing. Boxes are kept apart because they enclose their
    // buttons and would fail the overlap check.
    bool groupBox = w->classAtom == platform::pm::kClassStatic && (w->style & 0xf) == SS_GROUPBOX;
    (groupBox ? boxes : items).push_back(kid);
  }
  // The template's 26 items less the frame and the three group boxes.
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
  const std::vector<ULONG> held[] = {{604, 605, 606, 607, 608, 609, 610}, {614, 615}, {612, 613}};
  for (size_t b = 0; b < 3; ++b) {
    CellRect box = ScreenRectOf(boxes[b]);
    // Shrunk by the box's own outline, so a button drawn over the line counts as outside.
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
    // FindOnScreen gives column and row, and a column of -1 when the text is nowhere on the
    // screen.
    EXPECT_GE(FindOnScreen(text).first, 0) << text;
  }
  // The tilde in a label such as "~Run" only marks the mnemonic and must not be drawn.
  EXPECT_EQ(FindOnScreen("~").first, -1);
  // The title sits in the frame's top line.
  EXPECT_EQ(FindOnScreen("QUINTREL").second, 0);
}

TEST_F(Dialog600Layout, MnemonicLettersAreMarked) {
  platform::display::Screen screen = platform::testing::CurrentScreen();
  for (const char* label : {"[ Run ]", "[ Clear ]", "[ Exit ]"}) {
    auto [x, y] = FindOnScreen(label);
    ASSERT_GE(x, 0) << label;
    // The label starts with a bracket and a space, so its first letter is at x + 2. That is the
    // letter after the tilde in the template; the one after it must stay unmarked.
    EXPECT_TRUE(screen.At(x + 2, y).mnemonic) << label;
    EXPECT_FALSE(screen.At(x + 3, y).mnemonic) << label;
  }
}

TEST_F(Dialog600Layout, FocusedFieldShowsTheCaret) {
  platform::display::Screen screen = platform::testing::CurrentScreen();
  CellRect field = ScreenRectOf(WinWindowFromID(dlg, 601));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 601));
  EXPECT_TRUE(screen.caretVisible);
  // The field is empty, so the caret stands in its first cell.
  EXPECT_EQ(screen.caretX, field.x);
  EXPECT_EQ(screen.caretY, field.y);
  // A cell well past the caret has the focused role too, so the marking covers more than the
  // caret's own cell.
  EXPECT_EQ(screen.At(field.x + 5, field.y).role, platform::display::Role::FieldFocused);
}

TEST_F(Dialog600Layout, TooSmallATerminalShowsANoticeUntilItGrows) {
  platform::testing::ResizeDisplay(60, 20);
  // The new size takes effect on the screen once the messages it causes have been handled, so each
  // resize is followed by a pump.
  platform::testing::PumpMessages();
  auto lines = platform::testing::ScreenLines();
  // The size asked for is the 77 by 21 frame plus one row for the window list.
  EXPECT_NE(lines[0].find("77 x 22"), std::string::npos) << lines[0];
  EXPECT_EQ(platform::testing::CurrentScreen().At(0, 0).role, platform::display::Role::Notice);
  EXPECT_EQ(FindOnScreen("QUINTREL").first, -1);

  // Exactly the size named in the notice must be enough.
  platform::testing::ResizeDisplay(77, 22);
  platform::testing::PumpMessages();
  EXPECT_EQ(FindOnScreen("QUINTREL").second, 0);
  EXPECT_EQ(FindOnScreen("77 x 22").first, -1);

  platform::testing::ResizeDisplay(80, 24);
  platform::testing::PumpMessages();
  // At 77 columns the frame fits only at column 0. Back at 80 it must stand at 3 again, so its
  // place is worked out afresh and not kept from the narrower screen.
  EXPECT_EQ(ScreenRectOf(dlg).x, 3);
}

TEST_F(Dialog600Layout, DialogStandsAtItsTemplatePlaceOnALargeScreen) {
  // Here 23 + 77 = 100 fits within 132 columns and the frame fits in height too, so nothing has to
  // be shifted.
  platform::testing::ResizeDisplay(132, 50);
  platform::testing::PumpMessages();
  // x 91 units is column 23; y 60 units is 8 rows above the desktop's bottom.
  CellRect frame = ScreenRectOf(dlg);
  EXPECT_EQ(frame.x, 23);
  // The window list takes one of the 50 rows, which leaves a desktop of 49; 60 / 8 = 7.5 rounds to
  // 8.
  EXPECT_EQ(frame.y + frame.cy, 49 - 8);
}

}  // namespace
