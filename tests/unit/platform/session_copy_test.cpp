// Selecting a session's text and copying it: with the first button (with
// Shift where the program asked for the mouse), from the press to the
// release, or in mark mode with the keyboard; the selection reversed, its
// text (lines that ran on joined, blanks at line ends dropped) in the
// desktop's clipboard, which Shift+Insert pastes into an entry field by
// the dialog's rule and into a session as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pm/clipboard.h"
#include "session_view_fixture.h"

namespace session_view_test {
namespace {

using platform::display::Key;

// 30 numbered lines, two of words, one of 100 digits (it wraps at 78) and
// "last": the screen's 21 rows show "15".."30" (rows 0..15), the words
// (16, 17), the digits (18, 19) and "last" (20); lines 1..14 are above.
std::string Text() {
  std::string digits;
  for (int i = 0; i < 10; ++i) digits += "0123456789";
  return Numbers(30) + "\r\nalpha beta gamma   \r\nsecond line\r\n" + digits + "\r\nlast";
}

bool Reversed(const platform::display::Cell& cell) {
  return (cell.ink.attributes & platform::display::kInkReverse) != 0;
}

class SessionCopy : public SessionView {
 protected:
  void SetUp() override {
    SessionView::SetUp();
    platform::pm::SetClipboardText("");
  }
  void TearDown() override {
    platform::pm::SetClipboardText("");
    SessionView::TearDown();
  }
};

struct DragCase {
  const char* name;
  int pagesBack;     // Shift+PageUp before the press
  int x0, y0;        // the press, in the client area
  int pagesForward;  // Shift+PageDown between the press and the release
  int x1, y1;        // the release
  const char* text;
};

class SessionDrag : public SessionCopy, public testing::WithParamInterface<DragCase> {};

TEST_P(SessionDrag, CopiesTheTextFromThePressToTheRelease) {
  const DragCase& c = GetParam();
  StartProbe(Text(), "last");
  for (int i = 0; i < c.pagesBack; ++i) Key(Key::PageUp, true);
  platform::testing::PumpMessages();
  auto [x0, y0] = OnScreen(c.x0, c.y0);
  auto [x1, y1] = OnScreen(c.x1, c.y1);
  Mouse(x0, y0, true);
  for (int i = 0; i < c.pagesForward; ++i) Key(Key::PageDown, true);
  Mouse(x1, y1, false);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ClipboardText(), c.text);
  EXPECT_TRUE(Reversed(ClientCell(std::min(c.x1, kCols - 1), std::min(c.y1, kRows - 1))))
      << "the selection is shown";
  EXPECT_EQ(KeysTheProbeRead(), Hex("q")) << "the program gets nothing of it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionDrag,
    testing::Values(DragCase{"OneLine", 0, 6, 16, 0, 9, 16, "beta"},
                    DragCase{"Backwards", 0, 9, 16, 0, 6, 16, "beta"},
                    DragCase{"BlanksAtTheEndDropped", 0, 6, 16, 0, 40, 16, "beta gamma"},
                    DragCase{"AcrossLines", 0, 6, 16, 0, 5, 17, "beta gamma\nsecond"},
                    DragCase{"AcrossAWrappedLine", 0, 70, 18, 0, 5, 19, "01234567890123"},
                    DragCase{"IntoTheScrollback", 1, 0, 0, 1, 4, 1,
                             "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16"},
                    // on the window list's line, in the screen's last column
                    DragCase{"ReleasedOutsideTheWindow", 0, 12, 19, 0, 78, 22, "0123456789\nlast"}),
    [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// While the button is held the selection follows the mouse, shown from
// the press to the cell under it (nothing while that is the pressed
// cell); only the release copies.
TEST_F(SessionCopy, TheSelectionShowsWhileTheMouseIsDragged) {
  StartProbe(Text(), "last");
  platform::pm::SetClipboardText("kept");
  auto to = [&](int x, int y) {
    auto [sx, sy] = OnScreen(x, y);
    MouseTo(sx, sy);
    platform::testing::PumpMessages();
  };
  auto [px, py] = OnScreen(6, 16);
  Mouse(px, py, true);
  to(9, 16);
  for (int x = 6; x <= 9; ++x) EXPECT_TRUE(Reversed(ClientCell(x, 16))) << x;
  EXPECT_FALSE(Reversed(ClientCell(5, 16)));
  EXPECT_FALSE(Reversed(ClientCell(10, 16)));
  EXPECT_EQ(platform::pm::ClipboardText(), "kept") << "nothing copied before the release";

  to(6, 16);  // back to the pressed cell
  EXPECT_FALSE(Reversed(ClientCell(6, 16)));
  EXPECT_FALSE(Reversed(ClientCell(7, 16)));

  to(5, 17);  // on to the next line: the rest of the first is selected
  EXPECT_TRUE(Reversed(ClientCell(6, 16)));
  EXPECT_TRUE(Reversed(ClientCell(40, 16)));
  EXPECT_TRUE(Reversed(ClientCell(5, 17)));
  EXPECT_FALSE(Reversed(ClientCell(6, 17)));
  EXPECT_FALSE(Reversed(ClientCell(5, 16)));

  auto [rx, ry] = OnScreen(5, 17);
  Mouse(rx, ry, false);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ClipboardText(), "beta gamma\nsecond");
  EXPECT_TRUE(Reversed(ClientCell(5, 17))) << "the selection stays shown";
  // Moves after the release select nothing more.
  to(9, 17);
  EXPECT_FALSE(Reversed(ClientCell(9, 17)));
  // Dragged away and released back on the pressed cell: a click, which
  // selects nothing.
  Mouse(px, py, true);
  to(9, 16);
  Mouse(px, py, false);
  platform::testing::PumpMessages();
  EXPECT_FALSE(Reversed(ClientCell(7, 16)));
  EXPECT_EQ(platform::pm::ClipboardText(), "beta gamma\nsecond");
  EXPECT_EQ(KeysTheProbeRead(), Hex("q")) << "the program gets nothing of it";
}

struct ReportCase {
  const char* name;
  const char* modes;  // what the program asked for
  bool shift;         // the drag with Shift
  const char* read;   // what the program reads of a drag from (0, 0) to (2, 0)
};

class SessionMotionReports : public SessionCopy, public testing::WithParamInterface<ReportCase> {};

// A drag where the program asked for the mouse: the press and the release
// are reported, the moves in between only when it asked for motion (once
// a cell); with Shift the drag is the view's selection and the program
// gets none of it.
TEST_P(SessionMotionReports, MovesAreReportedAsTheProgramAsked) {
  const ReportCase& c = GetParam();
  StartProbe(std::string(c.modes) + Text(), "last");
  platform::pm::SetClipboardText("");
  auto at = [&](int x) { return OnScreen(x, 0); };
  Mouse(at(0).first, at(0).second, true, c.shift);
  for (int x : {1, 1, 2}) {
    MouseTo(at(x).first, at(x).second, c.shift);
    platform::testing::PumpMessages();
  }
  Mouse(at(2).first, at(2).second, false, c.shift);
  EXPECT_EQ(KeysTheProbeRead(), Hex(std::string(c.read) + "q"));
  EXPECT_EQ(platform::pm::ClipboardText(), c.shift ? "15" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionMotionReports,
    testing::Values(ReportCase{"ClicksOnly", "\\e[?1000h\\e[?1006h", false,
                               "\x1b[<0;1;1M\x1b[<0;3;1m"},
                    ReportCase{"WhileAButtonIsHeld", "\\e[?1002h\\e[?1006h", false,
                               "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;1M\x1b[<0;3;1m"},
                    ReportCase{"AnyMotion", "\\e[?1003h\\e[?1006h", false,
                               "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;1M\x1b[<0;3;1m"},
                    ReportCase{"ShiftSelects", "\\e[?1002h\\e[?1006h", true, ""}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// A click on one cell selects nothing and keeps the clipboard; a press
// with Shift selects even where the program asked for the mouse, and the
// program gets neither the press nor the release.
TEST_F(SessionCopy, AClickSelectsNothingAndShiftSelectsOverMouseReports) {
  StartProbe("\\e[?1000h\\e[?1006h" + Text(), "last");
  platform::pm::SetClipboardText("kept");
  Drag(6, 16, 6, 16, true);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ClipboardText(), "kept");
  EXPECT_FALSE(Reversed(ClientCell(6, 16)));

  Drag(6, 16, 15, 16, true);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ClipboardText(), "beta gamma");
  EXPECT_TRUE(Reversed(ClientCell(6, 16)));
  EXPECT_FALSE(Reversed(ClientCell(5, 16)));
  EXPECT_FALSE(Reversed(ClientCell(16, 16)));

  Drag(0, 0, 1, 0);  // without Shift: the program's
  EXPECT_EQ(KeysTheProbeRead(), Hex("\x1b[<0;1;1M\x1b[<0;2;1mq"));
  EXPECT_EQ(platform::pm::ClipboardText(), "beta gamma");
}

// Mark mode: Ctrl+Insert puts a cursor of its own at the program's
// cursor; the arrows, Home and End move it, Space marks where the text
// starts and Enter where it ends, which copies it. Escape leaves without
// a copy; any other key leaves and goes to the program.
TEST_F(SessionCopy, MarkModeSelectsWithTheKeyboard) {
  StartProbe(Text(), "last");
  Key(Key::Insert, false, true);
  for (int i = 0; i < 4; ++i) Key(Key::Up);
  Key(Key::Home);
  Key(Key::Right);
  Char(" ");
  for (int i = 0; i < 3; ++i) Key(Key::Right);
  platform::testing::PumpMessages();
  EXPECT_NE(ClientText(0).find("[Mark 0/14]"), std::string::npos) << Dump();
  EXPECT_TRUE(Reversed(ClientCell(2, 16)));
  Key(Key::Enter);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ClipboardText(), "lpha");
  EXPECT_EQ(ClientText(0).find("[Mark"), std::string::npos) << "mark mode has ended";

  // Up past the top scrolls the view back.
  Key(Key::Insert, false, true);
  for (int i = 0; i < 22; ++i) Key(Key::Up);
  Key(Key::Home);
  Char(" ");
  Key(Key::End);
  Key(Key::Insert, false, true);  // copies as Enter does
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ClipboardText(), "13");

  Key(Key::Insert, false, true);
  Char(" ");
  Key(Key::Left);
  Key(Key::Escape);
  platform::testing::PumpMessages();
  EXPECT_EQ(platform::pm::ClipboardText(), "13") << "Escape copies nothing";

  Key(Key::Insert, false, true);
  Char("x");  // leaves mark mode and reaches the program
  EXPECT_EQ(KeysTheProbeRead(), Hex("xq"));
}

// Shift+Insert pastes what was copied: into the dialog's entry field by
// the paste rule (line breaks as spaces), into a session as its bytes,
// bracketed when the program asked. With nothing copied it is a key.
TEST_F(SessionCopy, ShiftInsertPastesIntoAFieldByTheRule) {
  StartProbe(Text(), "last");
  Drag(6, 16, 5, 17);
  platform::testing::PumpMessages();
  ASSERT_EQ(platform::pm::ClipboardText(), "beta gamma\nsecond");
  HWND field = WinWindowFromID(dialog_, DID_TEST_FIELD1);
  platform::pm::Activate(dialog_);
  WinSetFocus(HWND_DESKTOP, field);
  Key(Key::Insert, true);
  platform::testing::PumpMessages();
  char text[64] = {};
  WinQueryWindowText(field, sizeof text, text);
  EXPECT_STREQ(text, "beta gamma second");
}

struct PasteCase {
  const char* name;
  const char* screen;
  const char* copied;
  const char* read;  // what the program reads
};

class SessionPaste : public SessionCopy, public testing::WithParamInterface<PasteCase> {};

TEST_P(SessionPaste, ShiftInsertPastesIntoASession) {
  StartProbe(std::string(GetParam().screen) + "ready", "ready");
  platform::pm::SetClipboardText(GetParam().copied);
  Key(Key::Insert, true);
  EXPECT_EQ(KeysTheProbeRead(), Hex(std::string(GetParam().read) + "q"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionPaste,
    testing::Values(PasteCase{"AsItIs", "", "one\ntwo\tthree\x1b", "one\ntwo\tthree\x1b"},
                    PasteCase{"Bracketed", "\\e[?2004h", "one\ntwo", "\x1b[200~one\ntwo\x1b[201~"},
                    PasteCase{"NothingCopiedIsAKey", "", "", "\x1b[2;2~"}),
    [](const testing::TestParamInfo<PasteCase>& info) { return info.param.name; });

// The clipboard keeps 1 MiB of a copy, never half a character.
TEST(Clipboard, KeepsOneMebibyteOfWholeCharacters) {
  std::string text(platform::pm::kClipboardLimit - 1, 'a');
  text += "é and more";
  std::string kept = platform::pm::SetClipboardText(text);
  EXPECT_EQ(kept, std::string(platform::pm::kClipboardLimit - 1, 'a'));
  EXPECT_EQ(platform::pm::ClipboardText(), kept);
  platform::pm::SetClipboardText("");
  EXPECT_TRUE(platform::pm::ClipboardEmpty());
}

}  // namespace
}  // namespace session_view_test
