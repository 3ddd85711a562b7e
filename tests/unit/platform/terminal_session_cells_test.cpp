// A text session's cells as the terminal display writes them on a real
// terminal (a pseudo-terminal), read back by libvterm's own screen: the
// combining marks with their character, strikethrough where the terminal's
// description has it, 24-bit colour where the terminal takes it (through
// the terminal library, or by SGR of our own) and mapped down elsewhere;
// and nothing of it misplaces or colours what the library draws after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "sessions_probe.h"
#include "terminal_display_run.h"
#include "vterm_reference_screen.h"

namespace {

using platform::display::Cell;
using platform::display::kInkRgb;
using platform::display::kInkStrike;
using platform::display::Screen;

constexpr int kCols = 20;
constexpr int kRows = 8;

// xterm-256color taking 24-bit colour numbers, as xterm-direct does but
// with the SGR parameters apart (libvterm 0.1.4 reads them so); `pairs`
// colour pairs.
std::string DirectSource(const char* name, int pairs) {
  char text[600];
  std::snprintf(text, sizeof text,
                "%s|terminal taking 24-bit colour numbers,\n"
                "\tRGB, colors#0x1000000, pairs#%d,\n"
                "\tsetaf=\\E[%%?%%p1%%{8}%%<%%t3%%p1%%d%%e38;2;%%p1%%{65536}%%/%%d;"
                "%%p1%%{256}%%/%%{255}%%&%%d;%%p1%%{255}%%&%%d%%;m,\n"
                "\tsetab=\\E[%%?%%p1%%{8}%%<%%t4%%p1%%d%%e48;2;%%p1%%{65536}%%/%%d;"
                "%%p1%%{256}%%/%%{255}%%&%%d;%%p1%%{255}%%&%%d%%;m,\n"
                "\tuse=xterm-256color,\n",
                name, pairs);
  return text;
}

class TerminalSessionCells : public testing::Test {
 protected:
  // The display's output for `screens` on terminal `term`; `colorTerm`
  // as COLORTERM. Skips the test where the system has no such terminal.
  DisplayOutput Run(const std::vector<Screen>& screens, const std::string& term,
                    const std::string& colorTerm = "", const std::string& lang = "C.UTF-8") {
    DisplayRun run;
    run.cols = kCols;
    run.rows = kRows;
    run.screens = screens;
    run.env = {{"TERM", term}, {"LANG", lang}, {"COLORTERM", colorTerm}};
    if (!terminfo_.empty()) run.env.emplace_back("TERMINFO", terminfo_);
    return RunDisplayOnPty(run);
  }

  // Compiles the direct-colour descriptions; false when tic cannot.
  bool MakeDirectTerminals() {
    terminfo_ = CompileTerminfo(tmp_.path().string(), DirectSource("quintrel-direct", 0x10000) +
                                                          DirectSource("quintrel-direct-300", 300));
    return !terminfo_.empty();
  }

  // What a terminal shows after all the display wrote.
  static std::unique_ptr<ReferenceScreen> Shown(const DisplayOutput& output) {
    auto shown = std::make_unique<ReferenceScreen>(kCols, kRows);
    shown->Feed(output.All());
    return shown;
  }

  sessions_probe::TempFolder tmp_;
  std::string terminfo_;
};

Screen WithMarks() {
  Screen screen = SessionScreen(kCols, kRows);
  screen.At(1, 1).ch = U'e';
  screen.At(1, 1).combining[0] = 0x301;
  screen.At(2, 1).ch = U'中';
  screen.At(2, 1).combining[0] = 0x301;
  screen.At(3, 1).wideTail = true;
  screen.At(4, 1).ch = U'x';
  return screen;
}

TEST_F(TerminalSessionCells, CombiningMarksGoWithTheirCharacterInUtf8) {
  DisplayOutput output = Run({WithMarks()}, "xterm-256color");
  if (!output.opened) GTEST_SKIP() << "xterm-256color is not described here";
  EXPECT_NE(output.updates[0].find("e\xcc\x81"), std::string::npos);
  EXPECT_NE(output.updates[0].find("\xe4\xb8\xad\xcc\x81x"), std::string::npos);
  std::unique_ptr<ReferenceScreen> shown = Shown(output);
  EXPECT_EQ(shown->CellAt(1, 1).ch, U'e');
  EXPECT_EQ(shown->CellAt(1, 1).combining[0], char32_t{0x301});
  EXPECT_EQ(shown->CellAt(2, 1).ch, U'中');
  EXPECT_EQ(shown->CellAt(2, 1).combining[0], char32_t{0x301});
  EXPECT_EQ(shown->CellAt(4, 1).ch, U'x') << "the marks moved the cells after them";
}

TEST_F(TerminalSessionCells, WithoutUtf8TheStandInComesAlone) {
  DisplayOutput output = Run({WithMarks()}, "xterm-256color", "", "C");
  if (!output.opened) GTEST_SKIP() << "xterm-256color is not described here";
  const std::string& update = output.updates[0];
  EXPECT_NE(update.find('e'), std::string::npos);
  for (char byte : update)
    EXPECT_EQ(static_cast<unsigned char>(byte) & 0x80, 0) << "a byte past ASCII";
}

// A struck cell and one in a 24-bit colour (1, 2, 3 on 250, 128, 0).
Screen StruckAndTrueColour() {
  Screen screen = SessionScreen(kCols, kRows);
  Cell& struck = screen.At(2, 2);
  struck.ch = U'S';
  struck.ink.attributes = kInkStrike;
  Cell& coloured = screen.At(5, 2);
  coloured.ch = U'T';
  coloured.ink.fg = kInkRgb | 0x010203;
  coloured.ink.bg = kInkRgb | 0xfa8000;
  screen.At(6, 2).ch = U'p';  // plain, after them
  return screen;
}

struct TerminalCase {
  const char* name;
  const char* term;
  const char* colorTerm;
  bool direct;  // one of ours, compiled for the test
  bool strike;  // the struck cell shows struck
  bool rgb;     // the coloured cell shows exactly its colours
};

void PrintTo(const TerminalCase& c, std::ostream* out) { *out << c.name; }

class TerminalKinds : public TerminalSessionCells,
                      public testing::WithParamInterface<TerminalCase> {};

TEST_P(TerminalKinds, ShowStrikethroughAndTrueColourWhereTheTerminalTakesThem) {
  const TerminalCase& c = GetParam();
  if (c.direct && !MakeDirectTerminals()) GTEST_SKIP() << "tic cannot compile a description";
  DisplayOutput output = Run({StruckAndTrueColour()}, c.term, c.colorTerm);
  if (!output.opened) GTEST_SKIP() << c.term << " is not described here";
  const std::string& update = output.updates[0];
  EXPECT_EQ(update.find("\033[9m") != std::string::npos, c.strike) << "smxx";
  EXPECT_EQ(update.find("38;2;1;2;3m") != std::string::npos, c.rgb) << "24-bit foreground";
  EXPECT_EQ(update.find("48;2;250;128;0m") != std::string::npos, c.rgb) << "24-bit background";

  std::unique_ptr<ReferenceScreen> shown = Shown(output);
  Cell struck = shown->CellAt(2, 2);
  Cell coloured = shown->CellAt(5, 2);
  Cell plain = shown->CellAt(6, 2);
  EXPECT_EQ(struck.ch, U'S');
  EXPECT_EQ((struck.ink.attributes & kInkStrike) != 0, c.strike);
  EXPECT_EQ(coloured.ch, U'T');
  EXPECT_EQ(coloured.ink.fg == (kInkRgb | 0x010203), c.rgb) << std::hex << coloured.ink.fg;
  EXPECT_EQ(coloured.ink.bg == (kInkRgb | 0xfa8000), c.rgb) << std::hex << coloured.ink.bg;
  if (!c.rgb) {
    EXPECT_EQ(coloured.ink.fg & kInkRgb, 0u) << "24-bit sent to a terminal that does not take it";
    EXPECT_EQ(coloured.ink.bg & kInkRgb, 0u) << "24-bit sent to a terminal that does not take it";
  }
  EXPECT_EQ(plain.ch, U'p');
  EXPECT_EQ(plain.ink.attributes, 0) << "the cell after them took their attributes";
  EXPECT_EQ(plain.ink.fg & kInkRgb, 0u) << "the cell after them took their colour";
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalKinds,
    testing::Values(
        TerminalCase{"Xterm256", "xterm-256color", "", false, true, false},
        TerminalCase{"Xterm256Truecolor", "xterm-256color", "truecolor", false, true, true},
        TerminalCase{"Tmux24bit", "tmux-256color", "24bit", false, true, true},
        TerminalCase{"LinuxConsoleIgnoresColorterm", "linux", "truecolor", false, false, false},
        TerminalCase{"GnuScreenIgnoresColorterm", "screen", "truecolor", false, false, false},
        TerminalCase{"DirectColourNumbers", "quintrel-direct", "", true, true, true}),
    [](const testing::TestParamInfo<TerminalCase>& info) { return std::string(info.param.name); });

// After cells written past the library, what it draws next lands where it
// should, plain, and the cursor is where it left it.
TEST_F(TerminalSessionCells, TheLibraryDrawsOnAsIfNothingHadComeBetween) {
  Screen first = StruckAndTrueColour();
  first.At(10, 2).ch = U'U';  // the last cell written past the library: struck
  first.At(10, 2).ink.attributes = kInkStrike;
  Screen second = first;
  for (int x = 0; x < 3; ++x) second.At(x, 5).ch = U'a' + x;  // another row
  second.At(7, 2).ch = U'q';                                  // the same row, after them
  second.caretVisible = true;
  second.caretX = 9;
  second.caretY = 6;
  DisplayOutput output = Run({first, second}, "xterm-256color", "truecolor");
  if (!output.opened) GTEST_SKIP() << "xterm-256color is not described here";
  std::unique_ptr<ReferenceScreen> shown = Shown(output);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(shown->CellAt(x, 5).ch, U'a' + x);
    EXPECT_EQ(shown->CellAt(x, 5).ink.attributes, 0);
    EXPECT_EQ(shown->CellAt(x, 5).ink.fg & kInkRgb, 0u);
  }
  EXPECT_EQ(shown->CellAt(7, 2).ch, U'q');
  EXPECT_EQ(shown->CellAt(7, 2).ink.attributes, 0);
  EXPECT_NE(shown->CellAt(2, 2).ink.attributes & kInkStrike, 0) << "the struck cell lost it";
  EXPECT_EQ(shown->CellAt(5, 2).ink.fg, kInkRgb | 0x010203) << "the coloured cell lost it";
  int x = -1, y = -1;
  shown->CursorPosition(x, y);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 6);
}

// A cell that leaves 24-bit colour for the palette colours it was shown in
// (the library sees no change), and blank rows at the bottom in a 24-bit
// background that the library may clear together.
TEST_F(TerminalSessionCells, CellsTheLibrarySeesNoChangeInStillChange) {
  constexpr uint32_t kBackground = kInkRgb | 0x102030;
  Screen first = SessionScreen(kCols, kRows);
  for (Cell& cell : first.cells) cell.ink.bg = kBackground;
  first.At(0, 0).ch = U'R';
  first.At(0, 0).ink.fg = kInkRgb | 0xff0000;  // 196 of the palette, mapped down
  first.At(3, 4).ch = U'x';
  Screen second = first;
  second.At(0, 0).ink.fg = 196;
  second.At(0, 0).ink.bg = 234;  // the grey that 10, 20, 30 is mapped down to
  second.At(3, 4).ch = U' ';
  DisplayOutput output = Run({first, second}, "xterm-256color", "truecolor");
  if (!output.opened) GTEST_SKIP() << "xterm-256color is not described here";
  std::unique_ptr<ReferenceScreen> shown = Shown(output);
  EXPECT_EQ(shown->CellAt(0, 0).ink.fg, 196u);
  EXPECT_EQ(shown->CellAt(0, 0).ink.bg, 234u);
  for (int y = 1; y < kRows; ++y)
    for (int x = 0; x < kCols; ++x)
      ASSERT_EQ(shown->CellAt(x, y).ink.bg, kBackground) << "column " << x << ", row " << y;
}

// More colours over time than the terminal has pairs: each screen shows
// every cell in its own colours.
TEST_F(TerminalSessionCells, ColoursStayTrueWhenThePairsRunOut) {
  if (!MakeDirectTerminals()) GTEST_SKIP() << "tic cannot compile a description";
  // 160 cells, each another colour; the terminal has 300 pairs.
  auto coloured = [](int round, int fromRow) {
    Screen screen = SessionScreen(kCols, kRows);
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kCols; ++x) {
        Cell& cell = screen.At(x, y);
        cell.ch = U'#';
        int r = y >= fromRow ? round : 1;
        cell.ink.fg = kInkRgb | static_cast<uint32_t>((r << 16) | (y << 8) | (x + 16));
      }
    }
    return screen;
  };
  std::vector<Screen> screens = {coloured(1, 0), coloured(40, 4), coloured(80, 0),
                                 coloured(120, 2)};
  DisplayOutput output = Run(screens, "quintrel-direct-300");
  if (!output.opened) GTEST_SKIP() << "the test's terminal did not open";
  std::unique_ptr<ReferenceScreen> shown = Shown(output);
  const Screen& last = screens.back();
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCols; ++x)
      ASSERT_EQ(shown->CellAt(x, y).ink.fg, last.At(x, y).ink.fg)
          << std::hex << "column " << x << ", row " << y;
}

}  // namespace
