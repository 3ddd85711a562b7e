// The lines that scroll off the top of a session's screen: kept in order,
// at most as many as the bound, none from the alternate screen or from a
// region below the top; read back cell by cell and as text, across lines
// that wrapped and across the scrollback's edge; packed compactly without
// losing a character, a mark or an ink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sessions/packed_line.h"
#include "sessions/scrollback.h"
#include "sessions/terminal_emulator.h"

namespace {

using platform::display::Cell;
using platform::display::Ink;
using platform::sessions::PackedLine;
using platform::sessions::Scrollback;
using platform::sessions::TerminalEmulator;

void Feed(TerminalEmulator& terminal, const std::string& bytes) {
  terminal.Feed(bytes.data(), bytes.size());
}

// "line 1\r\n" ... up to "line N" (the cursor after the last).
std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + (i < to ? "\r\n" : "");
  return text;
}

// Row y of the view scrolled back by `back`, as text (ASCII only).
std::string RowText(const TerminalEmulator& terminal, int y, int back) {
  std::string text;
  for (int x = 0; x < terminal.Cols(); ++x)
    text += static_cast<char>(terminal.CellAt(x, y, back).ch);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(SessionScrollback, LinesThatLeaveTheTopArriveInOrder) {
  TerminalEmulator terminal(20, 3);
  Feed(terminal, Lines(1, 7));
  ASSERT_EQ(terminal.ScrollbackLines(), 4);
  // Scrolled back all the way: lines 1..3; by one: 4..6.
  for (int y = 0; y < 3; ++y) EXPECT_EQ(RowText(terminal, y, 4), "line " + std::to_string(1 + y));
  for (int y = 0; y < 3; ++y) EXPECT_EQ(RowText(terminal, y, 1), "line " + std::to_string(4 + y));
  for (int y = 0; y < 3; ++y) EXPECT_EQ(RowText(terminal, y, 0), "line " + std::to_string(5 + y));
  // Beyond the oldest line: blanks.
  EXPECT_EQ(RowText(terminal, 0, 5), "");
  // Many lines in one go (an index with a count) arrive in order too.
  Feed(terminal, "\x1b[2S");
  ASSERT_EQ(terminal.ScrollbackLines(), 6);
  EXPECT_EQ(RowText(terminal, 0, 2), "line 5");
  EXPECT_EQ(RowText(terminal, 1, 2), "line 6");
}

TEST(SessionScrollback, KeepsTheColoursAndMarksOfItsLines) {
  TerminalEmulator terminal(10, 2);
  Feed(terminal, "\x1b[1;38;2;9;8;7mB\x1b[0me\xcc\x81\xe4\xb8\xad\x1b[44m\x1b[K\r\n\r\n");
  ASSERT_EQ(terminal.ScrollbackLines(), 1);
  Cell bold = terminal.CellAt(0, 0, 1);
  EXPECT_EQ(bold.ch, U'B');
  EXPECT_EQ(bold.ink.fg, platform::display::kInkRgb | 0x090807);
  EXPECT_EQ(bold.ink.attributes, platform::display::kInkBold);
  EXPECT_EQ(terminal.CellAt(1, 0, 1).ch, U'e');
  EXPECT_EQ(terminal.CellAt(1, 0, 1).combining[0], 0x301u);
  EXPECT_EQ(terminal.CellAt(2, 0, 1).ch, U'中');
  EXPECT_TRUE(terminal.CellAt(3, 0, 1).wideTail);
  EXPECT_EQ(terminal.CellAt(9, 0, 1).ink.bg, 4u) << "the blanks erased in colour";
}

TEST(SessionScrollback, KeepsNoMoreThanItsBound) {
  TerminalEmulator terminal(20, 3, 5);
  Feed(terminal, Lines(1, 20));
  ASSERT_EQ(terminal.ScrollbackLines(), 5);
  // The screen shows 18..20; the five before are 13..17.
  EXPECT_EQ(RowText(terminal, 0, 5), "line 13");
  EXPECT_EQ(RowText(terminal, 0, 1), "line 17");
  Feed(terminal, "\r\n" + Lines(21, 1000));
  EXPECT_EQ(terminal.ScrollbackLines(), 5);
  EXPECT_EQ(RowText(terminal, 0, 5), "line 993");
  EXPECT_EQ(RowText(terminal, 0, 0), "line 998");
}

TEST(SessionScrollback, TheDefaultBoundIsTenThousandLines) {
  TerminalEmulator terminal(20, 4);
  Feed(terminal, Lines(1, 12000));
  EXPECT_EQ(terminal.ScrollbackLines(), platform::sessions::kScrollbackLines);
  EXPECT_EQ(platform::sessions::kScrollbackLines, 10000);
  EXPECT_EQ(RowText(terminal, 0, 10000), "line 1997");
}

TEST(SessionScrollback, NothingComesFromTheAlternateScreen) {
  TerminalEmulator terminal(20, 3);
  Feed(terminal, Lines(1, 5));
  ASSERT_EQ(terminal.ScrollbackLines(), 2);
  Feed(terminal, "\x1b[?1049h" + Lines(100, 150));
  EXPECT_EQ(terminal.ScrollbackLines(), 0) << "none to scroll back to on the alternate screen";
  EXPECT_EQ(RowText(terminal, 0, 1), "") << "the view shows nothing above it";
  Feed(terminal, "\x1b[?1049l");
  ASSERT_EQ(terminal.ScrollbackLines(), 2);
  EXPECT_EQ(RowText(terminal, 0, 2), "line 1");
  EXPECT_EQ(RowText(terminal, 1, 2), "line 2");
  EXPECT_EQ(RowText(terminal, 0, 0), "line 3");
}

// Only a region whose top is the screen's top scrolls lines off into the
// scrollback (a status line below it stays); a region further down, or
// one narrower than the screen, keeps its lines to itself.
TEST(SessionScrollback, OnlyRegionsAtTheTopScrollLinesOff) {
  struct Case {
    const char* name;
    const char* written;
    std::vector<std::string> scrolledOff;
  };
  const Case cases[] = {
      {"RegionAtTheTop", "\x1b[1;3r\x1b[3;1H\n\n", {"a", "b"}},
      {"RegionBelowTheTop", "\x1b[2;4r\x1b[4;1H\n\n", {}},
      {"Margins", "\x1b[?69h\x1b[1;5s\x1b[1;4r\x1b[4;1H\n", {}},
      {"ScrollDown", "\x1b[3T", {}},
      {"InsertLinesAtTheTop", "\x1b[1;1H\x1b[2L", {}},
  };
  for (const Case& c : cases) {
    TerminalEmulator terminal(10, 5);
    Feed(terminal, std::string("a\r\nb\r\nc\r\nd\r\ne") + c.written);
    ASSERT_EQ(terminal.ScrollbackLines(), static_cast<int>(c.scrolledOff.size())) << c.name;
    for (size_t i = 0; i < c.scrolledOff.size(); ++i)
      EXPECT_EQ(RowText(terminal, static_cast<int>(i), static_cast<int>(c.scrolledOff.size())),
                c.scrolledOff[i])
          << c.name;
  }
}

// Fewer rows push the top rows into the scrollback so that the cursor's
// row stays; more rows take them back.
TEST(SessionScrollback, AResizeTradesRowsWithTheScrollback) {
  TerminalEmulator terminal(10, 5);
  Feed(terminal, Lines(1, 5));
  terminal.Resize(10, 3);
  ASSERT_EQ(terminal.ScrollbackLines(), 2);
  EXPECT_EQ(RowText(terminal, 0, 2), "line 1");
  EXPECT_EQ(RowText(terminal, 0, 0), "line 3");
  int x, y;
  terminal.CursorPosition(x, y);
  EXPECT_EQ(y, 2);
  terminal.Resize(10, 6);
  EXPECT_EQ(terminal.ScrollbackLines(), 0);
  for (int row = 0; row < 5; ++row)
    EXPECT_EQ(RowText(terminal, row, 0), "line " + std::to_string(row + 1));
  terminal.CursorPosition(x, y);
  EXPECT_EQ(y, 4) << "the cursor stays on its line";
  EXPECT_EQ(x, 6);
}

struct TextCase {
  const char* name;
  int cols;
  const char* written;
  int x0, y0, x1, y1;  // on the screen of 4 rows
  const char* text;
};

class SessionText : public testing::TestWithParam<TextCase> {};

TEST_P(SessionText, IsWhatTheProgramWrote) {
  const TextCase& c = GetParam();
  TerminalEmulator terminal(c.cols, 4);
  Feed(terminal, c.written);
  EXPECT_EQ(terminal.TextOf(c.x0, c.y0, c.x1, c.y1), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionText,
    testing::Values(
        TextCase{"OneLine", 10, "hello   ", 0, 0, 9, 0, "hello"},
        TextCase{"PartOfALine", 10, "hello world", 1, 0, 3, 0, "ell"},
        TextCase{"LinesJoined", 10, "ab  \r\ncd", 0, 0, 9, 1, "ab\ncd"},
        TextCase{"EmptyLinesKept", 10, "ab\r\n\r\ncd", 0, 0, 9, 2, "ab\n\ncd"},
        TextCase{"StartsInTheMiddle", 10, "abcd\r\nefgh", 2, 0, 1, 1, "cd\nef"},
        TextCase{"BackwardsIsTheSame", 10, "abcd\r\nefgh", 1, 1, 2, 0, "cd\nef"},
        TextCase{"AWrappedLineIsOne", 10, "abcdefghijKLM", 0, 0, 9, 1, "abcdefghijKLM"},
        TextCase{"ASpaceAtTheWrapStays", 10, "abcdefghi KLM", 0, 0, 9, 1, "abcdefghi KLM"},
        TextCase{"ALineEndedByTheProgramIsNot", 10, "abcdefghij\r\nKLM", 0, 0, 9, 1,
                 "abcdefghij\nKLM"},
        TextCase{"AWideCharacterThatDidNotFit", 10, "abcdefghi\xe4\xb8\xad", 0, 0, 9, 1,
                 "abcdefghi\xe4\xb8\xad"},
        TextCase{"WrappedTwice", 4, "abcdefghij", 0, 0, 3, 2, "abcdefghij"},
        TextCase{"ErasedEndNoLongerWraps", 10, "abcdefghijKLM\x1b[1;8H\x1b[K", 0, 0, 9, 1,
                 "abcdefg\nKLM"},
        TextCase{"CombiningMarksAndWide", 10, "e\xcc\x81\xe4\xb8\xad!", 0, 0, 9, 0,
                 "e\xcc\x81\xe4\xb8\xad!"},
        TextCase{"ColouredBlanksAreBlanks", 10, "ab\x1b[41m   \x1b[0m", 0, 0, 9, 0, "ab"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(SessionScrollback, TextRunsAcrossTheScrollbacksEdge) {
  TerminalEmulator terminal(10, 3);
  // A line of 25 characters wraps over three rows, then two more lines
  // push its first two rows off the top.
  Feed(terminal, "0123456789abcdefghijKLMNO\r\nnext\r\nlast");
  ASSERT_EQ(terminal.ScrollbackLines(), 2);
  // Scrolled back by two: the wrapped line's three rows are on the view.
  EXPECT_EQ(terminal.TextOf(0, 0, 9, 3, 2), "0123456789abcdefghijKLMNO\nnext");
  // The same text from the screen's own rows: the line's start is above.
  EXPECT_EQ(terminal.TextOf(0, -2, 9, 1), "0123456789abcdefghijKLMNO\nnext");
  EXPECT_EQ(terminal.TextOf(5, -1, 3, 0, 0), "fghijKLMN");
  // Beyond the oldest line and the last row: cut to what there is.
  EXPECT_EQ(terminal.TextOf(0, -50, 9, 50), "0123456789abcdefghijKLMNO\nnext\nlast");
}

// A line packed for the scrollback gives back every cell as it was: plain
// Latin-1 text, wide characters, combining marks, inks in runs, blanks in
// colour; only the plain blanks at its end are not stored.
TEST(SessionScrollback, APackedLineGivesBackEveryCell) {
  auto cell = [](char32_t ch, Ink ink = Ink{}) {
    Cell c;
    c.ch = ch;
    c.role = platform::display::Role::Inked;
    c.ink = ink;
    return c;
  };
  Ink red{1, platform::display::kInkDefault, 0, 0};
  Ink rgb{platform::display::kInkRgb | 0x123456, 4,
          platform::display::kInkStrike | platform::display::kInkBold, 2};
  Ink blue{platform::display::kInkDefault, 4, 0, 0};
  Cell tail = cell(U' ');
  tail.wideTail = true;
  Cell marked = cell(U'e', red);
  marked.combining[0] = 0x301;
  marked.combining[1] = 0x323;
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    int length;  // stored
  };
  const std::vector<Case> cases = {
      {"Empty", {cell(U' '), cell(U' ')}, 0},
      {"Plain", {cell(U'a'), cell(U'b'), cell(U' '), cell(U'c'), cell(U' '), cell(U' ')}, 4},
      {"Latin1", {cell(U'\u00e9'), cell(U'\u00ff'), cell(U'x')}, 3},
      {"Wide", {cell(U'a'), cell(U'中'), tail, cell(U'\U0001F600'), tail, cell(U' ')}, 5},
      {"Inks", {cell(U'a', red), cell(U'b', red), cell(U'c'), cell(U'd', rgb), cell(U' ', rgb)}, 5},
      {"ColouredBlanksKept", {cell(U'a'), cell(U' ', blue), cell(U' ', blue), cell(U' ')}, 3},
      {"Marks", {cell(U'a'), marked, cell(U'b'), marked}, 4},
  };
  for (const Case& c : cases) {
    PackedLine line;
    int count = static_cast<int>(c.cells.size());
    line.Pack(c.cells.data(), count, 7);
    EXPECT_EQ(line.Length(), c.length) << c.name;
    EXPECT_EQ(line.WrapEnd(), 7) << c.name;
    std::vector<Cell> unpacked(c.cells.size() + 2);
    line.Unpack(unpacked.data(), count + 2);
    for (int x = 0; x < count + 2; ++x) {
      Cell expected = x < count ? c.cells[x] : cell(U' ');
      EXPECT_EQ(line.CellAt(x), expected) << c.name << " column " << x;
      EXPECT_EQ(unpacked[x], expected) << c.name << " column " << x;
    }
    // Packed again over what it held, into a shorter width.
    line.Pack(c.cells.data(), 1, 0);
    EXPECT_EQ(line.CellAt(1), cell(U' ')) << c.name;
    EXPECT_EQ(line.CellAt(0), c.cells[0]) << c.name;
  }
}

// A ring that is full drops its oldest line for each new one; one that
// gives its newest lines back (to a screen that grows) takes new ones in
// their place.
TEST(SessionScrollback, TheRingKeepsTheNewestLines) {
  Scrollback ring(3);
  auto push = [&](char32_t ch) {
    Cell cell;
    cell.ch = ch;
    cell.role = platform::display::Role::Inked;
    ring.Push(&cell, 1, 0);
  };
  auto newestFirst = [&] {
    std::u32string text;
    for (int back = 1; back <= ring.Count(); ++back) text += ring.Line(back).CellAt(0).ch;
    return text;
  };
  push(U'a');
  push(U'b');
  EXPECT_EQ(newestFirst(), U"ba");
  push(U'c');
  push(U'd');
  push(U'e');
  EXPECT_EQ(newestFirst(), U"edc");
  ring.DropNewest();
  EXPECT_EQ(newestFirst(), U"dc");
  push(U'f');
  push(U'g');
  EXPECT_EQ(newestFirst(), U"gfd");
  ring.Clear();
  EXPECT_EQ(ring.Count(), 0);
  push(U'h');
  EXPECT_EQ(newestFirst(), U"h");
  Scrollback none(0);
  Cell cell;
  none.Push(&cell, 1, 0);
  EXPECT_EQ(none.Count(), 0);
}

}  // namespace
