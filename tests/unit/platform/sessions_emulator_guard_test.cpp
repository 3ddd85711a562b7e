// The guard before libvterm: a table of what a program may write and what
// libvterm is given for it (kept byte for byte, capped, or made harmless),
// whichever way the bytes are cut into writes; then a real TerminalEmulator
// given the hostile output that crashed, hung or misplaced libvterm 0.1.4,
// with its screen checked afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sessions/emulator_input_guard.h"
#include "sessions/terminal_emulator.h"

namespace {

using platform::sessions::EmulatorInputGuard;
using platform::sessions::TerminalEmulator;
using namespace std::string_literals;

// Puts `between` only between the copies, so Repeat("1", 3, ";") gives "1;1;1" with no separator
// at the end, and zero times gives an empty string.
std::string Repeat(std::string_view part, int times, std::string_view between = "") {
  std::string out;
  for (int i = 0; i < times; ++i) {
    if (i > 0) out += between;
    out += part;
  }
  return out;
}

// Escapes the backslash as well as everything outside printable ASCII, so a backslash in the
// result always opens a four-character escape and two different byte strings never look the same:
// ESC [ m becomes \x1b[m. The loop variable has to be unsigned: a negative char would reach %02x
// as ffffff.. and be cut off by the small buffer.
std::string Visible(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

struct Case {
  const char* name;
  std::string in;
  std::string out;  // what libvterm is given
};

// CAN, which makes a terminal abandon the sequence it is in the middle of. The table expects it
// where the guard gives up on a sequence whose beginning stays in the output.
const std::string kCancel = "\x18";
const std::string kReplacement = "\xef\xbf\xbd";

// Builds the table in two parts: sequences that must come through unchanged, whose `out` is left
// empty and filled in by a loop, and sequences the guard alters, whose `out` is spelled out.
std::vector<Case> Cases() {
  std::vector<Case> kept = {
      {"text", "hello, world\r\n\tend", ""},
      {"UTF-8", "h\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 \xe2\x94\x80\xe2\x94\x82", ""},
      {"Latin-1 supplement", "\xc2\xa9 \xc2\xa0\xc2\xbf", ""},
      {"combining mark", "e\xcc\x81", ""},
      {"colours of ls", "\x1b[0m\x1b[01;34mbin\x1b[0m \x1b[01;32mrun\x1b[0m\n", ""},
      {"direct colour", "\x1b[38;2;255;128;0m\x1b[48:2::1:2:3m\x1b[38;5;196mx", ""},
      {"cursor and erase", "\x1b[12;40H\x1b[2J\x1b[K\x1b[3A\x1b[10G", ""},
      {"modes", "\x1b[?1049h\x1b[?25l\x1b[?1000h\x1b[?2004h\x1b[4h\x1b[?1049l", ""},
      {"margins", "\x1b[1;20r\x1b[5;1H\x1bM\x1b[r", ""},
      {"cursor shape", "\x1b[2 q\x1b[0 q", ""},
      {"charsets", "\x1b(0lqqk\x1b(B\x0e\x0f", ""},
      {"save and restore",
       "\x1b"
       "7\x1b[H\x1b"
       "8",
       ""},
      {"title ended by BEL", "\x1b]0;vim - notes.txt\x07", ""},
      {"title ended by ST", "\x1b]2;htop\x1b\\", ""},
      {"status requests", "\x1bP$qm\x1b\\\x1bP$qr\x1b\\\x1bP$q q\x1b\\\x1bP$q\"q\x1b\\", ""},
      {"other DCS", "\x1bPq#0;2;0;0;0#0~~@@\x1b\\", ""},
      {"REP after a letter", "-\x1b[79b\r\n", ""},
      {"REP after a control", "x\r\n\x1b[3b", ""},
      {"sixteen parameters", "\x1b[" + Repeat("1", 16, ";") + "m", ""},
      {"sixteen with sub-parameters", "\x1b[" + Repeat("1", 16, ":") + "m", ""},
      {"largest parameter", "\x1b[65535C\x1b[0000000000000000001m", ""},
      {"controls inside CSI", "\x1b[1\n;2\rH", ""},
      {"DEL and NUL", std::string("a\x7f\0b", 4), ""},
      {"C1 bytes as text",
       "\x9b"
       "31m\x90",
       ""},
      {"RIS",
       "\x1b"
       "c",
       ""},
      {"C1 controls as escapes",
       "\x1b"
       "D\x1b"
       "E\x1bM\x1bH\x1bNa\x1bOb",
       ""},
  };
  // Has to run before the changed cases are appended below, or their expected output would be
  // overwritten with their input.
  for (Case& c : kept) c.out = c.in;

  // A number stops at the digit that would take it past 65535: 65536 becomes 6553, and 2147483648
  // becomes 21474 because 214748 is already too large. Parameters and sub-parameters count towards
  // the same sixteen, so after seventeen joined by colons the ";1" is dropped too. Where a
  // sequence is refused at its final byte, CAN stands in place of that byte and the text after it
  // is kept.
  std::vector<Case> changed = {
      // Parameters past the sixteenth are dropped, the final byte kept.
      {"seventeen parameters", "\x1b[" + Repeat("1", 17, ";") + "m",
       "\x1b[" + Repeat("1", 16, ";") + "m"},
      {"forty parameters", "\x1b[" + Repeat("4000000000", 40, ";") + "H",
       "\x1b[" + Repeat("40000", 16, ";") + "H"},
      {"seventeen sub-parameters", "\x1b[" + Repeat("2", 17, ":") + ";1m",
       "\x1b[" + Repeat("2", 16, ":") + "m"},
      {"parameters then intermediate", "\x1b[" + Repeat("0", 20, ";") + " q",
       "\x1b[" + Repeat("0", 16, ";") + " q"},
      // Large numbers keep the leading digits within 65535.
      {"huge count", "\x1b[99999999C", "\x1b[9999C"},
      {"just too large", "\x1b[65536;2H", "\x1b[6553;2H"},
      {"two to the 31st", "x\x1b[2147483648b", "x\x1b[21474b"},
      // REP with nothing safe to repeat is forgotten.
      {"REP first", "\x1b[b", "\x1b[" + kCancel},
      {"REP first with a count", "\x1b[5bok", "\x1b[5" + kCancel + "ok"},
      {"REP after a wide character", "\xe4\xb8\xad\x1b[b", "\xe4\xb8\xad\x1b[" + kCancel},
      {"REP after a combining mark", "e\xcc\x81\x1b[2b", "e\xcc\x81\x1b[2" + kCancel},
      {"REP after RIS",
       "x\x1b"
       "c\x1b[b",
       "x\x1b"
       "c\x1b[" +
           kCancel},
      // C1 controls written in UTF-8 are dropped; unfinished characters
      // become U+FFFD.
      {"C1 in UTF-8",
       "a\xc2\x80"
       "b\xc2\x9f",
       "ab"},
      {"character cut by a control", "\xe4\xb8\n", kReplacement + "\n"},
      {"character cut by a letter",
       "\xc2"
       "A",
       kReplacement + "A"},
      {"character cut by another", "\xe4\xc3\xa9", kReplacement + "\xc3\xa9"},
      {"character cut by an escape", "\xf0\x9f\x1b[m", kReplacement + "\x1b[m"},
      // Strings that libvterm would print or misread.
      {"APC", "\x1b_Gi=1,a=q;AAAA\x1b\\ok", "\x1b" + kCancel + "ok"},
      {"PM and SOS", "\x1b^pm\x07x\x1b\\\x1bXsos\x1b\\", "\x1b" + kCancel + "\x1b" + kCancel},
      {"APC ended by a new sequence", "\x1b_abc\x1b[1mX", "\x1b" + kCancel + "\x1b[1mX"},
      {"controls in a title", "\x1b]0;ti\ntle\x00\x07"s, "\x1b]0;title\x07"},
      {"controls inside ST", "\x1b]0;x\x1b\x00\x0a\\"s, "\x1b]0;x\x1b\\"},
      {"unknown status request", "\x1bP$qxyz\x1b\\", "\x1bP$qxyz" + kCancel},
      {"too long a title", "\x1b]0;" + std::string(4200, 't') + "\x07",
       "\x1b]0;" + std::string(4200, 't') + kCancel},
  };
  kept.insert(kept.end(), changed.begin(), changed.end());
  return kept;
}

// Each call has a new guard, so no state passes from one case to the next. The view that Filter
// returns is copied into a string before that guard is destroyed.
std::string FilterOnce(std::string_view in) {
  EmulatorInputGuard guard;
  return std::string(guard.Filter(in));
}

TEST(EmulatorGuard, GivesLibvtermTheTableOfSequences) {
  for (const Case& c : Cases()) EXPECT_EQ(Visible(FilterOnce(c.in)), Visible(c.out)) << c.name;
}

// Only the joined output is compared, because the guard may hold bytes back until a later write.
// Both ends are included as cuts, so one of the two pieces can be empty. The ASSERT ends the test
// at the first bad cut; the long title alone has 4206 of them.
TEST(EmulatorGuard, GivesTheSameBytesWhereverTheWriteIsCut) {
  for (const Case& c : Cases()) {
    for (size_t cut = 0; cut <= c.in.size(); ++cut) {
      EmulatorInputGuard guard;
      std::string out(guard.Filter(std::string_view(c.in).substr(0, cut)));
      out += guard.Filter(std::string_view(c.in).substr(cut));
      ASSERT_EQ(Visible(out), Visible(c.out)) << c.name << ", cut at " << cut;
    }
    // A new guard again, since the ones above have already taken in the whole input.
    EmulatorInputGuard guard;
    std::string out;
    for (char byte : c.in) out += guard.Filter(std::string_view(&byte, 1));
    EXPECT_EQ(Visible(out), Visible(c.out)) << c.name << ", a byte at a time";
  }
}

TEST(EmulatorGuard, PassesOrdinaryOutputWithoutACopy) {
  EmulatorInputGuard guard;
  std::string screen = "\x1b[H\x1b[2J\x1b[1;34mtitle\x1b[m\r\n" + Repeat("text \xe2\x94\x82 ", 200);
  std::string_view out = guard.Filter(screen);
  // The same address means that the result is a view of the caller's own bytes, which therefore
  // have to outlive it. The size is compared too, as a shortened view would start at the same
  // place.
  EXPECT_EQ(out.data(), screen.data());
  EXPECT_EQ(out.size(), screen.size());
}

TEST(EmulatorGuard, KeepsAStringWholeForLibvtermAcrossWrites) {
  // libvterm forgets the part of a string from an earlier write: the guard
  // gives it the whole string in the write that ends it (from the byte that
  // opens it: libvterm waits after the ESC).
  EmulatorInputGuard guard;
  // The ESC leaves with the text before it, while "]0;hel" waits in the guard. The second write is
  // all title and gives nothing; the BEL in the third releases the whole string at once.
  EXPECT_EQ(guard.Filter("ab\x1b]0;hel"), "ab\x1b");
  EXPECT_EQ(guard.Filter("lo, wor"), "");
  // The literal is split because a hex escape takes every hex digit that follows: "\x07cd" would
  // be read as one number.
  EXPECT_EQ(guard.Filter("ld\x07"
                         "cd"),
            "]0;hello, world\x07"
            "cd");
}

// AfterShrink takes the cursor's row and column counted from 0 and returns the bytes to give the
// terminal after its screen has become smaller.
TEST(EmulatorGuard, AfterAShrinkResetsMarginsTheProgramSet) {
  EmulatorInputGuard guard;
  EXPECT_EQ(guard.AfterShrink(3, 4), "");  // no margins, cursor inside
  guard.Filter("\x1b[5;20r");
  // Row 3 and column 4 become "4;5" because the sequence counts from 1. The position comes last,
  // since resetting the margins with CSI r sends the cursor home on a standard terminal.
  EXPECT_EQ(guard.AfterShrink(3, 4), "\x1b[r\x1b[s\x1b[4;5H");
  // The margins count as reset after the first call, so the same call now has nothing to add.
  EXPECT_EQ(guard.AfterShrink(3, 4), "");
  // A cursor above the top comes back inside.
  EXPECT_EQ(guard.AfterShrink(-7, 4), "\x1b[0n");
}

TEST(EmulatorGuard, AfterAShrinkEndsTheSequenceItInterrupts) {
  EmulatorInputGuard guard;
  guard.Filter("\x1b[2;9r\x1b[12;3");
  // The cancel has to come first: the terminal is still inside "\x1b[12;3" and would otherwise
  // take the margin reset as part of it.
  EXPECT_EQ(guard.AfterShrink(0, 0), kCancel + "\x1b[r\x1b[s\x1b[1;1H");
  // The rest of the program's sequence is dropped; what follows is not.
  EXPECT_EQ(guard.Filter("4Hok\x1b[m"), "ok\x1b[m");
}

TEST(EmulatorGuard, AfterAShrinkBringsARestoredCursorInside) {
  EmulatorInputGuard guard;
  EXPECT_EQ(guard.Filter("\x1b"
                         "8"),
            "\x1b"
            "8");
  // Nothing needs correcting at this moment, but the call still matters: from here on the guard
  // treats cursor positions saved earlier as possibly off the screen.
  guard.AfterShrink(0, 0);
  EXPECT_EQ(guard.Filter("\x1b"
                         "8"),
            "\x1b"
            "8\x1b[0n");
  // The first restore did not use the mark up: leaving the alternate screen also restores an old
  // position and gets the same addition. Only a new save, as entering that screen makes, ends it.
  EXPECT_EQ(guard.Filter("\x1b[?1049l"), "\x1b[?1049l\x1b[0n");
  // Saved again on the smaller screen: restored as it is.
  EXPECT_EQ(guard.Filter("\x1b[?1049h\x1b[?1049l"), "\x1b[?1049h\x1b[?1049l");
}

// ---------------------------------------------------------------- the emulator

class HostileOutput : public ::testing::Test {
 protected:
  // The tests below count on 20 columns by 5 rows: the last cell is (19, 4).
  HostileOutput() : terminal_(20, 5) {}

  // Each call is one Feed, so a test decides where the program's output is cut by how it divides
  // its calls.
  void Write(std::string_view bytes) { terminal_.Feed(bytes.data(), bytes.size()); }

  // Characters beyond ASCII show as a single '?'. On a blank row find_last_not_of returns npos,
  // and adding 1 wraps it to 0, which gives an empty string.
  std::string Row(int y) {
    std::string row;
    for (int x = 0; x < terminal_.Cols(); ++x) {
      char32_t ch = terminal_.CellAt(x, y).ch;
      row += ch < 0x80 ? static_cast<char>(ch) : '?';
    }
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }

  // The starting values of -1 lie off the screen, so a position that was never filled in fails the
  // check.
  void ExpectCursor(int x, int y) {
    int cx = -1, cy = -1;
    terminal_.CursorPosition(cx, cy);
    EXPECT_EQ(cx, x);
    EXPECT_EQ(cy, y);
  }

  void ExpectCursorInside() {
    int x = -1, y = -1;
    terminal_.CursorPosition(x, y);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LT(x, terminal_.Cols());
    EXPECT_LT(y, terminal_.Rows());
  }

  TerminalEmulator terminal_;
};

TEST_F(HostileOutput, ManyParametersKeepTheFirstSixteen) {
  Write("\x1b[" + Repeat("1", 17, ";") + "mA");
  Write("\x1b[" + Repeat("7", 40, ";") + "mB");
  // Row 3 and column 3 counted from 1 are (2, 2) here, which is why C stands after two blanks on
  // row 2.
  Write("\x1b[" + Repeat("3", 40, ":") + "HC");
  Write("\x1b[0m ok");
  EXPECT_EQ(Row(0), "AB");
  EXPECT_EQ(Row(2), "  C ok");
  EXPECT_NE(terminal_.CellAt(0, 0).ink.attributes & platform::display::kInkBold, 0);
  EXPECT_NE(terminal_.CellAt(1, 0).ink.attributes & platform::display::kInkReverse, 0);
  EXPECT_EQ(terminal_.CellAt(3, 2).ink.attributes, 0);
}

TEST_F(HostileOutput, RepeatBeforeAnyCharacterIsForgotten) {
  Write("\x1b[b");
  Write("\x1b[5b");
  Write("hi");
  EXPECT_EQ(Row(0), "hi");
}

TEST_F(HostileOutput, RepeatAfterALetterRepeatsIt) {
  Write("x\x1b[4b|");
  EXPECT_EQ(Row(0), "xxxxx|");
  Write("\r\n\x1b[2b");  // libvterm still repeats the last letter
  EXPECT_EQ(Row(1), "||");
  // The guard cuts the count to 21474, still far more than the 19 cells left after the "=".
  Write("\r\n=\x1b[2147483648b");  // a count beyond the row fills the row
  EXPECT_EQ(Row(2), std::string(20, '='));
}

TEST_F(HostileOutput, RepeatOfAWideCharacterAtTheEdge) {
  // The cursor is put in the last column, where a character two cells wide has no room to be
  // repeated.
  Write("\xe4\xb8\xad\x1b[20G\x1b[b");
  ExpectCursorInside();
  Write(
      "\x1b[H"
      "ab");
  EXPECT_EQ(Row(0), "ab");
}

TEST_F(HostileOutput, C1ControlsInUtf8DoNotMoveTheCursorOff) {
  Write("\xc2\x80\xc2\x85");
  // U+0080 and U+0085 are dropped, so they neither print nor advance the cursor.
  ExpectCursor(0, 0);
  Write(
      "\x1bH\x1b[K"
      "ok");  // a tab stop and an erase at the cursor
  EXPECT_EQ(Row(0), "ok");
}

TEST_F(HostileOutput, UnfinishedCharactersShowAsReplacements) {
  Write("\xe4\xb8");
  // The line feed shows that the character will not be finished. Its replacement has to come out
  // before the line feed takes effect, or it would land on row 1.
  Write("\n\r");
  Write("abc");
  EXPECT_EQ(terminal_.CellAt(0, 0).ch, U'\xfffd');
  EXPECT_EQ(Row(1), "abc");
}

TEST_F(HostileOutput, ACharacterSplitBetweenWritesIsWhole) {
  Write("\xe4");
  Write("\xb8");
  Write("\xad!");
  EXPECT_EQ(terminal_.CellAt(0, 0).ch, U'\x4e2d');
  // The wide character fills columns 0 and 1, so the "!" is in column 2.
  EXPECT_EQ(terminal_.CellAt(2, 0).ch, U'!');
}

TEST_F(HostileOutput, HugeCursorMovesStopAtTheEdge) {
  Write("\x1b[2147483648C");  // libvterm reads 2^31 as 0, which moves by 1
  ExpectCursor(19, 0);
  // 4294967296 is cut to 42949, which still reaches the bottom row.
  Write("\x1b[4294967296B");
  ExpectCursor(19, 4);
}

TEST_F(HostileOutput, TitlesSplitBetweenWritesAndWithControls) {
  Write("\x1b]0;hel");
  Write("lo\x07");
  EXPECT_EQ(terminal_.Title(), "hello");
  Write("\x1b]2;ab\ncd\x1b");
  // The ESC and the backslash that end the title arrive in separate writes with a NUL between
  // them. Without the s suffix the literal would stop at that NUL and be empty.
  Write("\x00\\"s);
  EXPECT_EQ(terminal_.Title(), "abcd");
  Write("\x1bP$qxyz\x1b\\");  // an unknown status request
  EXPECT_EQ(terminal_.Title(), "abcd");
}

TEST_F(HostileOutput, ApplicationStringsAreNotShown) {
  Write("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\ok\x1b^x\x1b\\");
  EXPECT_EQ(Row(0), "ok");
}

TEST_F(HostileOutput, MarginsBelowASmallerScreen) {
  Write("\x1b[3;5r\x1b[5;1H");
  // The region of rows 3 to 5 now lies wholly below the two rows that remain, and the cursor was
  // on its last row.
  terminal_.Resize(20, 2);
  Write(
      "\n\n\n\x1b[S\x1b[T"
      "end");
  ExpectCursorInside();
  EXPECT_EQ(Row(1), "end");
}

TEST_F(HostileOutput, ACursorSavedOnALargerScreen) {
  Write(
      "\x1b[5;18H\x1b"
      "7");
  terminal_.Resize(10, 3);
  Write(
      "\x1b"
      "8");
  ExpectCursorInside();
  Write("\x1b#6x");  // a double-width line where the cursor is
  ExpectCursorInside();
  // Entering the alternate screen saves the cursor and leaving it restores it, the other way back
  // to a saved position.
  Write("\x1b[?1049h\x1b[1;1H\x1b[?1049l");
  ExpectCursorInside();
}

TEST_F(HostileOutput, TextBelowTheCursorOfAShrinkingScreen) {
  Write("\x1b[5;1Hlast line\x1b[1;1H");
  terminal_.Resize(20, 2);  // libvterm pushes three lines off, and the cursor above the top
  ExpectCursor(0, 0);
  Write("\x1b#6top");
  // Three rows went off the top, so the text from row 4 is now on row 1, and writing "top" on row
  // 0 leaves it alone.
  EXPECT_EQ(Row(1), "last line");
}

TEST_F(HostileOutput, WideCharacterInANarrowWindow) {
  terminal_.Resize(1, 5);
  // A width of 1 is raised to 2, the least that holds a wide character. Each of the two then fills
  // a row, so the second is at the start of row 1.
  EXPECT_EQ(terminal_.Cols(), 2);
  Write("\xe4\xb8\xad\xe6\x96\x87");
  EXPECT_EQ(terminal_.CellAt(0, 1).ch, U'\x6587');
}

}  // namespace
