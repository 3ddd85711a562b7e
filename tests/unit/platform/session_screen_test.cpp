// A session's screen as the program's bytes leave it, through the
// emulator: scrolling (the whole screen, regions, margins), lines and
// characters inserted and deleted, erasing, wide characters, combining
// marks, the pen's attributes and colours, the alternate screen, resizing,
// the cursor, the title, the bells, and one change told for each Feed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sessions/terminal_emulator.h"

namespace {

using platform::display::Cell;
using platform::sessions::TerminalEmulator;

void Feed(TerminalEmulator& terminal, const std::string& bytes) {
  terminal.Feed(bytes.data(), bytes.size());
}

// Row y as text: the wide characters' right halves left out, the blanks
// at the end dropped.
std::string RowText(const TerminalEmulator& terminal, int y, int scrolledBack = 0) {
  std::u32string text;
  for (int x = 0; x < terminal.Cols(); ++x) {
    Cell cell = terminal.CellAt(x, y, scrolledBack);
    if (!cell.wideTail) text += cell.ch;
  }
  while (!text.empty() && text.back() == U' ') text.pop_back();
  std::string out;
  for (char32_t ch : text) {
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "<%04X>", static_cast<unsigned>(ch));
      out += buffer;
    }
  }
  return out;
}

std::vector<std::string> Rows(const TerminalEmulator& terminal) {
  std::vector<std::string> rows;
  for (int y = 0; y < terminal.Rows(); ++y) rows.push_back(RowText(terminal, y));
  return rows;
}

struct ScreenCase {
  const char* name;
  const char* written;
  std::vector<std::string> rows;  // of the 10 x 5 screen
};

class SessionScreenRows : public testing::TestWithParam<ScreenCase> {};

TEST_P(SessionScreenRows, ShowWhatTheProgramLeft) {
  TerminalEmulator terminal(10, 5);
  Feed(terminal, GetParam().written);
  EXPECT_EQ(Rows(terminal), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionScreenRows,
    testing::Values(
        ScreenCase{
            "WholeScreenScrolls", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7", {"3", "4", "5", "6", "7"}},
        ScreenCase{"ScrollUpByThree", "a\r\nb\r\nc\r\nd\r\ne\x1b[3S", {"d", "e", "", "", ""}},
        ScreenCase{"ScrollDownByTwo", "a\r\nb\r\nc\r\nd\r\ne\x1b[2T", {"", "", "a", "b", "c"}},
        ScreenCase{"ScrollMoreThanTheScreen", "a\r\nb\r\nc\r\nd\r\ne\x1b[9S", {"", "", "", "", ""}},
        // Rows 2..4 (1-based) scroll; rows 1 and 5 stay.
        ScreenCase{
            "RegionUp", "a\r\nb\r\nc\r\nd\r\ne\x1b[2;4r\x1b[4;1H\n", {"a", "c", "d", "", "e"}},
        ScreenCase{
            "RegionDown", "a\r\nb\r\nc\r\nd\r\ne\x1b[2;4r\x1b[2;1H\x1bM", {"a", "", "b", "c", "e"}},
        ScreenCase{"RegionAtTheTopUp",
                   "a\r\nb\r\nc\r\nd\r\ne\x1b[1;4r\x1b[4;1H\n\n",
                   {"c", "d", "", "", "e"}},
        ScreenCase{"RegionAtTheTopDown",
                   "a\r\nb\r\nc\r\nd\r\ne\x1b[1;4r\x1b[1;1H\x1bM",
                   {"", "a", "b", "c", "e"}},
        ScreenCase{"RegionAtTheBottomUp",
                   "a\r\nb\r\nc\r\nd\r\ne\x1b[3;5r\x1b[5;1H\nf",
                   {"a", "b", "d", "e", "f"}},
        ScreenCase{"RegionAndWritingAfter",
                   "a\r\nb\r\nc\r\nd\r\ne\x1b[2;3r\x1b[3;1H\nX\x1b[r\x1b[5;1HY",
                   {"a", "c", "X", "d", "Y"}},
        ScreenCase{"InsertLines", "a\r\nb\r\nc\r\nd\r\ne\x1b[2;1H\x1b[2L", {"a", "", "", "b", "c"}},
        ScreenCase{"DeleteLines", "a\r\nb\r\nc\r\nd\r\ne\x1b[2;1H\x1b[2M", {"a", "d", "e", "", ""}},
        ScreenCase{"InsertLineInRegion",
                   "a\r\nb\r\nc\r\nd\r\ne\x1b[2;4r\x1b[2;1H\x1b[L",
                   {"a", "", "b", "c", "e"}},
        ScreenCase{"DeleteLineInRegion",
                   "a\r\nb\r\nc\r\nd\r\ne\x1b[2;4r\x1b[2;1H\x1b[M",
                   {"a", "c", "d", "", "e"}},
        ScreenCase{"InsertCharacters", "abcdef\x1b[1;3H\x1b[2@", {"ab  cdef", "", "", "", ""}},
        ScreenCase{"InsertCharactersPushOut",
                   "abcdefghij\x1b[1;3H\x1b[2@",
                   {"ab  cdefgh", "", "", "", ""}},
        ScreenCase{"DeleteCharacters", "abcdef\x1b[1;3H\x1b[2P", {"abef", "", "", "", ""}},
        ScreenCase{"EraseCharacters", "abcdef\x1b[1;2H\x1b[3X", {"a   ef", "", "", "", ""}},
        ScreenCase{"InsertMode", "abcdef\x1b[1;3H\x1b[4hXY\x1b[4l", {"abXYcdef", "", "", "", ""}},
        ScreenCase{"EraseLineToTheRight", "abcdef\x1b[1;3H\x1b[K", {"ab", "", "", "", ""}},
        ScreenCase{"EraseLineToTheLeft", "abcdef\x1b[1;3H\x1b[1K", {"   def", "", "", "", ""}},
        ScreenCase{"EraseLine", "abcdef\x1b[1;3H\x1b[2K", {"", "", "", "", ""}},
        ScreenCase{"EraseBelow", "a\r\nbcd\r\nc\r\nd\r\ne\x1b[2;2H\x1b[J", {"a", "b", "", "", ""}},
        ScreenCase{
            "EraseAbove", "a\r\nbcd\r\nc\r\nd\r\ne\x1b[2;2H\x1b[1J", {"", "  d", "c", "d", "e"}},
        ScreenCase{"EraseAll", "a\r\nb\r\nc\r\nd\r\ne\x1b[2J", {"", "", "", "", ""}},
        // Left and right margins (columns 3..6) around rows that scroll.
        ScreenCase{"MarginsScrollUp",
                   "abcdefgh\r\nABCDEFGH\r\n12345678\x1b[?69h\x1b[3;6s\x1b[1;3r\x1b[S",
                   {"abCDEFgh", "AB3456GH", "12    78", "", ""}},
        ScreenCase{"MarginsScrollDown",
                   "abcdefgh\r\nABCDEFGH\r\n12345678\x1b[?69h\x1b[3;6s\x1b[1;3r\x1b[T",
                   {"ab    gh", "ABcdefGH", "12CDEF78", "", ""}},
        ScreenCase{"Wrapping", "abcdefghijKLM", {"abcdefghij", "KLM", "", "", ""}},
        ScreenCase{"WrappingAtTheBottom",
                   "a\r\nb\r\nc\r\nd\r\nefghijklmnOP",
                   {"b", "c", "d", "efghijklmn", "OP"}},
        ScreenCase{
            "NoWrapWithoutAutowrap", "\x1b[?7labcdefghijKLM", {"abcdefghiM", "", "", "", ""}},
        ScreenCase{"Tabs", "a\tb\r\n\tc", {"a       b", "        c", "", "", ""}},
        ScreenCase{"AlignmentPattern",
                   "\x1b#8",
                   {"EEEEEEEEEE", "EEEEEEEEEE", "EEEEEEEEEE", "EEEEEEEEEE", "EEEEEEEEEE"}},
        ScreenCase{
            "WideCharacters", "\xe4\xb8\xad\xe6\x96\x87!", {"<4E2D><6587>!", "", "", "", ""}},
        ScreenCase{"WideCharacterWrapsWhole",
                   "abcdefghi\xe4\xb8\xad",
                   {"abcdefghi", "<4E2D>", "", "", ""}},
        // Half of a wide character overwritten: the other half goes too.
        ScreenCase{"WideLeftHalfOverwritten",
                   "\xe4\xb8\xad\xe6\x96\x87\x1b[1;3Hx",
                   {"<4E2D>x", "", "", "", ""}},
        ScreenCase{"WideRightHalfOverwritten",
                   "\xe4\xb8\xad\xe6\x96\x87\x1b[1;4Hx",
                   {"<4E2D> x", "", "", "", ""}},
        ScreenCase{"WideHalfErased",
                   "\xe4\xb8\xad\xe6\x96\x87\x1b[1;2H\x1b[X",
                   {"  <6587>", "", "", "", ""}},
        ScreenCase{"FullReset",
                   "a\r\nb\x1b[2;4r\x1b"
                   "c\r\n\r\n\r\n\r\nx",
                   {"", "", "", "", "x"}}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

// The right half of a wide character is a cell of its own, marked.
TEST(SessionScreen, AWideCharactersRightHalfIsItsTail) {
  TerminalEmulator terminal(10, 2);
  Feed(terminal,
       "\xe4\xb8\xad"
       "a");
  EXPECT_EQ(terminal.CellAt(0, 0).ch, U'中');
  EXPECT_FALSE(terminal.CellAt(0, 0).wideTail);
  EXPECT_EQ(terminal.CellAt(1, 0).ch, U' ');
  EXPECT_TRUE(terminal.CellAt(1, 0).wideTail);
  EXPECT_EQ(terminal.CellAt(2, 0).ch, U'a');
  EXPECT_FALSE(terminal.CellAt(2, 0).wideTail);
  int x, y;
  terminal.CursorPosition(x, y);
  EXPECT_EQ(x, 3);
}

// A combining mark stays with the character it follows, whether it comes
// in the same write or in the next one; a third mark is dropped.
TEST(SessionScreen, CombiningMarksStayWithTheirCharacter) {
  struct Case {
    std::vector<std::string> writes;
    char32_t ch;
    std::vector<char32_t> combining;
  };
  const Case cases[] = {
      {{"e\xcc\x81x"}, U'e', {0x301, 0}},
      {{"e", "\xcc\x81x"}, U'e', {0x301, 0}},
      {{"e\xcc\xa3\xcc\x82x"}, U'e', {0x323, 0x302}},          // ệ: two marks
      {{"e\xcc\xa3\xcc\x82\xcc\x81x"}, U'e', {0x323, 0x302}},  // a third one goes
      {{"\xe4\xb8\xad\xe2\x83\x9dx"}, U'中', {0x20dd, 0}},     // on a wide character
  };
  for (const Case& c : cases) {
    TerminalEmulator terminal(10, 2);
    for (const std::string& bytes : c.writes) Feed(terminal, bytes);
    Cell cell = terminal.CellAt(0, 0);
    EXPECT_EQ(cell.ch, c.ch) << c.writes[0];
    EXPECT_EQ(cell.combining[0], c.combining[0]) << c.writes[0];
    EXPECT_EQ(cell.combining[1], c.combining[1]) << c.writes[0];
    int after = c.ch == U'中' ? 2 : 1;
    EXPECT_EQ(terminal.CellAt(after, 0).ch, U'x') << "the mark takes no column";
    EXPECT_EQ(terminal.CellAt(after, 0).combining[0], 0u);
  }
}

struct InkCase {
  const char* name;
  const char* sgr;  // the parameters of CSI ... m before "X"
  uint32_t fg;
  uint32_t bg;
  uint8_t attributes;
  uint8_t font;
};

class SessionScreenInk : public testing::TestWithParam<InkCase> {};

TEST_P(SessionScreenInk, CellsKeepThePen) {
  const InkCase& c = GetParam();
  TerminalEmulator terminal(10, 2);
  Feed(terminal, std::string("\x1b[") + c.sgr + "mX\x1b[0mY");
  Cell cell = terminal.CellAt(0, 0);
  EXPECT_EQ(cell.ch, U'X');
  EXPECT_EQ(cell.role, platform::display::Role::Inked);
  EXPECT_EQ(cell.ink.fg, c.fg);
  EXPECT_EQ(cell.ink.bg, c.bg);
  EXPECT_EQ(cell.ink.attributes, c.attributes);
  EXPECT_EQ(cell.ink.font, c.font);
  EXPECT_EQ(terminal.CellAt(1, 0).ink, platform::display::Ink{}) << "reset after";
}

constexpr uint32_t kD = platform::display::kInkDefault;
constexpr uint32_t kRgb = platform::display::kInkRgb;

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionScreenInk,
    testing::Values(
        InkCase{"Plain", "0", kD, kD, 0, 0},
        InkCase{"Bold", "1", kD, kD, platform::display::kInkBold, 0},
        InkCase{"Italic", "3", kD, kD, platform::display::kInkItalic, 0},
        InkCase{"Underline", "4", kD, kD, platform::display::kInkUnderline, 0},
        InkCase{"DoubleUnderline", "21", kD, kD, platform::display::kInkUnderline, 0},
        InkCase{"CurlyUnderline", "4:3", kD, kD, platform::display::kInkUnderline, 0},
        InkCase{"Blink", "5", kD, kD, platform::display::kInkBlink, 0},
        InkCase{"Reverse", "7", kD, kD, platform::display::kInkReverse, 0},
        InkCase{"Strike", "9", kD, kD, platform::display::kInkStrike, 0},
        InkCase{"StrikeOff", "9;29", kD, kD, 0, 0},
        InkCase{"AllAtOnce", "1;3;4;5;7;9", kD, kD,
                platform::display::kInkBold | platform::display::kInkItalic |
                    platform::display::kInkUnderline | platform::display::kInkBlink |
                    platform::display::kInkReverse | platform::display::kInkStrike,
                0},
        InkCase{"SomeOffAgain", "1;3;4;22;24", kD, kD, platform::display::kInkItalic, 0},
        // libvterm 0.1.4 keeps no faint (dim) attribute: SGR 2 is ignored.
        InkCase{"DimIsIgnored", "2", kD, kD, 0, 0}, InkCase{"Font", "13", kD, kD, 0, 3},
        InkCase{"Basic", "31;42", 1, 2, 0, 0}, InkCase{"Bright", "91;102", 9, 10, 0, 0},
        InkCase{"Palette", "38;5;200;48;5;17", 200, 17, 0, 0},
        InkCase{"Rgb", "38;2;1;2;3;48;2;250;128;0", kRgb | 0x010203, kRgb | 0xfa8000, 0, 0},
        InkCase{"RgbWithColons", "38:2:10:20:30", kRgb | 0x0a141e, kD, 0, 0},
        InkCase{"DefaultAgain", "31;42;39;49", kD, kD, 0, 0}),
    [](const testing::TestParamInfo<InkCase>& info) { return info.param.name; });

// Erasing and scrolling leave blanks in the pen's colours.
TEST(SessionScreen, BlanksTakeThePensBackground) {
  TerminalEmulator terminal(10, 3);
  Feed(terminal, "ab\x1b[44m\x1b[K");
  EXPECT_EQ(terminal.CellAt(0, 0).ink.bg, kD) << "written before";
  EXPECT_EQ(terminal.CellAt(5, 0).ink.bg, 4u) << "erased";
  Feed(terminal, "\x1b[45m\x1b[S");
  EXPECT_EQ(terminal.CellAt(5, 0).ink.bg, kD) << "the row below, scrolled up";
  EXPECT_EQ(terminal.CellAt(5, 2).ink.bg, 5u) << "scrolled in";
}

// The whole screen reversed (DECSCNM) reverses every cell, and back.
TEST(SessionScreen, ReverseVideoReversesEveryCell) {
  TerminalEmulator terminal(4, 2);
  Feed(terminal, "a\x1b[7mb\x1b[?5h");
  EXPECT_TRUE(terminal.CellAt(0, 0).ink.attributes & platform::display::kInkReverse);
  EXPECT_FALSE(terminal.CellAt(1, 0).ink.attributes & platform::display::kInkReverse);
  EXPECT_TRUE(terminal.CellAt(3, 1).ink.attributes & platform::display::kInkReverse);
  Feed(terminal, "\x1b[?5l");
  EXPECT_FALSE(terminal.CellAt(0, 0).ink.attributes & platform::display::kInkReverse);
  EXPECT_TRUE(terminal.CellAt(1, 0).ink.attributes & platform::display::kInkReverse);
}

// The alternate screen comes blank and goes with what it showed; the
// primary screen is back as it was, the cursor where it was (1049).
TEST(SessionScreen, TheAlternateScreenKeepsThePrimaryOne) {
  TerminalEmulator terminal(10, 3);
  Feed(terminal, "one\r\ntwo");
  Feed(terminal, "\x1b[?1049h");
  EXPECT_TRUE(terminal.AlternateScreen());
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"", "", ""}));
  Feed(terminal, "\x1b[Halt\r\n\r\n\r\n\r\nscrolled");
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"", "", "scrolled"}));
  Feed(terminal, "\x1b[?1049l");
  EXPECT_FALSE(terminal.AlternateScreen());
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"one", "two", ""}));
  int x, y;
  terminal.CursorPosition(x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 1);
  // Again: the alternate screen does not keep what it showed last time.
  Feed(terminal, "\x1b[?1049h");
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"", "", ""}));
  // 1047 switches too (libvterm 0.1.4 knows no 47).
  Feed(terminal, "\x1b[?1049l\x1b[?1047h");
  EXPECT_TRUE(terminal.AlternateScreen());
  Feed(terminal, "\x1b[?1047l");
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"one", "two", ""}));
}

// A resize keeps what is on the screen: rows and columns cut or added at
// the bottom and on the right, the cursor's row kept on the screen.
TEST(SessionScreen, AResizeKeepsTheContent) {
  TerminalEmulator terminal(10, 4);
  Feed(terminal, "abcdefghij\r\nklm\r\nnop");
  terminal.Resize(20, 6);
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"abcdefghij", "klm", "nop", "", "", ""}));
  terminal.Resize(5, 3);
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"abcde", "klm", "nop"}));
  int x, y;
  terminal.CursorPosition(x, y);
  EXPECT_EQ(y, 2);
  // Fewer rows than those in use: the top ones go, the cursor's row stays.
  terminal.Resize(5, 2);
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"klm", "nop"}));
  terminal.CursorPosition(x, y);
  EXPECT_EQ(y, 1);
  // What the program writes next lands at the new size.
  Feed(terminal, "\r\n123456");
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"12345", "6"}));
}

// A cursor saved on a row that a resize took away comes back below the
// screen (libvterm keeps it as it was saved): what is written there goes
// nowhere, and the screen is left as it was.
TEST(SessionScreen, ACursorRestoredBelowTheScreenComesBackInside) {
  TerminalEmulator terminal(10, 5);
  Feed(terminal,
       "top\x1b[3;1Hmiddle\x1b[5;1H\x1b"
       "7\x1b[1;1H");
  terminal.Resize(10, 3);
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"top", "", "middle"}));
  // Written there: text, a double-width row, inserted characters. The
  // cursor saved on the larger screen is restored inside the smaller one.
  Feed(terminal,
       "\x1b"
       "8abcdefghijklmnop\r\nxyz\x1b#6\x1b[4@");
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"abcdefghij", "klmnop", "xyz"}));
}

// libvterm 0.1.4 gives a C1 control written in UTF-8 (U+0081) a width of
// -1, which takes the cursor off the screen to the left; what it then
// reports there (characters, characters inserted from column -1) touches
// nothing outside the screen, and the screen goes on working.
TEST(SessionScreen, ACursorOffTheLeftEdgeWritesNowhere) {
  for (int cols : {1, 4}) {
    TerminalEmulator terminal(cols, 2);
    Feed(terminal,
         "\x1b[4h\xc2\x81"
         "1\xc2\x81\xc2\x81"
         "23\x1b[4l");
    Feed(terminal, "\x1b[H\x1b[2Jok");
    // (The emulator keeps at least two columns.)
    EXPECT_EQ(RowText(terminal, 0), "ok") << cols << " columns";
  }
}

TEST(SessionScreen, AResizeCutsAWideCharacterAtTheEdgeWhole) {
  TerminalEmulator terminal(4, 1);
  Feed(terminal, "a\xe4\xb8\xad");
  terminal.Resize(2, 1);
  EXPECT_EQ(terminal.CellAt(0, 0).ch, U'a');
  EXPECT_EQ(terminal.CellAt(1, 0).ch, U' ');
  EXPECT_FALSE(terminal.CellAt(1, 0).wideTail);
}

TEST(SessionScreen, AResizeOfTheAlternateScreenKeepsBoth) {
  TerminalEmulator terminal(10, 3);
  Feed(terminal, "one\r\ntwo\x1b[?1049h\x1b[Halt");
  terminal.Resize(12, 5);
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"alt", "", "", "", ""}));
  Feed(terminal, "\x1b[?1049l");
  EXPECT_EQ(Rows(terminal), (std::vector<std::string>{"one", "two", "", "", ""}));
}

TEST(SessionScreen, CursorTitleAndBells) {
  TerminalEmulator terminal(20, 5);
  EXPECT_TRUE(terminal.CursorVisible());
  Feed(terminal, "\x1b[3;7H\x1b]2;A title\x07\x07\x07\x1b[?25l");
  int x, y;
  terminal.CursorPosition(x, y);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(terminal.Title(), "A title");
  EXPECT_EQ(terminal.Bells(), 2);
  EXPECT_FALSE(terminal.CursorVisible());
  Feed(terminal, "\x1b[?25h\x1b]0;Other\x1b\\");
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_EQ(terminal.Title(), "Other");
}

// The screen's change is told once for a whole Feed, however much it
// changed, not at all for a Feed that changed nothing shown, and at once
// for a resize.
TEST(SessionScreen, OneChangeIsToldForEachFeed) {
  TerminalEmulator terminal(20, 5);
  int told = 0;
  terminal.OnChange([&] { ++told; });
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "line " + std::to_string(i) + "\x1b[1mbold\x1b[0m\r\n";
  Feed(terminal, lines);
  EXPECT_EQ(told, 1);
  Feed(terminal, "\x07");
  EXPECT_EQ(told, 1) << "a bell alone shows nothing";
  Feed(terminal, "\x1b[?1000h");
  EXPECT_EQ(told, 1) << "nor does asking for the mouse";
  Feed(terminal, "\x1b[2;2H");
  EXPECT_EQ(told, 2) << "the cursor moved";
  terminal.Resize(30, 6);
  EXPECT_EQ(told, 3);
  terminal.Resize(30, 6);
  EXPECT_EQ(told, 3) << "the same size";
}

// The terminal's answers to the program's queries reach it.
TEST(SessionScreen, AnswersGoToTheProgram) {
  TerminalEmulator terminal(20, 5);
  std::string answered;
  terminal.OnOutput([&](const char* bytes, size_t length) { answered.append(bytes, length); });
  Feed(terminal, "ab\x1b[6n");
  EXPECT_EQ(answered, "\x1b[1;3R");
}

}  // namespace
