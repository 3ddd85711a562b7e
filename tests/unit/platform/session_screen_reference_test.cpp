// The session's screen against libvterm's own screen layer, which text
// sessions drew with before: the same bytes must leave the same cells
// (characters, combining marks, colours, attributes), the same cursor and
// the same lines scrolled off, for sequences of every kind and for the
// real output of ls, vi and top.
// Where the two differ on purpose (half of a wide character overwritten,
// lines going to the scrollback on a resize) the cases stay away.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "pty_capture.h"
#include "sessions/terminal_emulator.h"
#include "temp_folder.h"
#include "vterm_reference_screen.h"

namespace {

namespace fs = std::filesystem;
using platform::sessions::TerminalEmulator;

// Both fields are plain C strings. `name` becomes the last part of the test's name, so it must be
// unique in the table and hold only letters, digits or underscores; `written` ends at its first
// zero byte, so a case cannot send one.
struct SequenceCase {
  const char* name;
  const char* written;
};

class SessionScreenAsLibvterm : public testing::TestWithParam<SequenceCase> {};

// Each case starts from two fresh screens of 20 columns by 6 rows and feeds the whole string in
// one call. The helpers return a description of what differs, empty when nothing does, so a
// failure prints the differences themselves. Both are EXPECTs: a wrong screen does not hide a
// wrong scrollback.
TEST_P(SessionScreenAsLibvterm, LeavesTheSameCells) {
  TerminalEmulator terminal(20, 6);
  ReferenceScreen reference(20, 6);
  std::string bytes = GetParam().written;
  terminal.Feed(bytes.data(), bytes.size());
  reference.Feed(bytes);
  EXPECT_EQ(ScreenDifferences(terminal, reference), "");
  EXPECT_EQ(ScrollbackDifferences(terminal, reference), "");
}

// Six rows of text in colours, to be scrolled, erased and moved about.
#define ROWS                                                                      \
  "\x1b[31mred row one\r\n\x1b[1;42mbold on green\r\n\x1b[0;4munderlined row\r\n" \
  "\x1b[0;38;2;1;2;3mrgb row four\r\n\x1b[7;9mreverse strike\r\n\x1b[0;3mitalic last"

// ROWS has five line breaks and no line over 20 columns, so it fills the six rows exactly and
// leaves the cursor on the last one in italics. A further line feed there scrolls:
// "ScrollWholeScreen" has three and pushes three lines off the top. Literals such as "\x1b" "7"
// and "\x1b" "c" are split because a hex escape takes in every hex digit that follows; joined, the
// 7 or the c would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionScreenAsLibvterm,
    testing::Values(
        SequenceCase{"Rows", ROWS},
        SequenceCase{"ScrollWholeScreen", ROWS "\r\nmore\r\nand more\x1b[44m\r\n"},
        SequenceCase{"ScrollUpDown", ROWS "\x1b[2S\x1b[45m\x1b[3T"},
        SequenceCase{"RegionUp", ROWS "\x1b[2;5r\x1b[5;1H\n\n\x1b[41mX\n"},
        SequenceCase{"RegionDown", ROWS "\x1b[2;5r\x1b[2;3H\x1bM\x1bMY"},
        SequenceCase{"RegionAtTheTop", ROWS "\x1b[1;4r\x1b[4;1H\n\n\n"},
        SequenceCase{"RegionAtTheTopDown", ROWS "\x1b[1;4r\x1b[1;1H\x1b[2T"},
        SequenceCase{"RegionAtTheBottom", ROWS "\x1b[3;6r\x1b[6;1H\n\n"},
        SequenceCase{"RegionOfOneScreen", ROWS "\x1b[1;6r\x1b[6;1H\n\n\x1b[r\n"},
        SequenceCase{"InsertDeleteLines", ROWS "\x1b[2;1H\x1b[2L\x1b[4;1H\x1b[M\x1b[1;1H\x1b[3M"},
        SequenceCase{"InsertDeleteLinesInRegion", ROWS "\x1b[2;4r\x1b[3;1H\x1b[5L\x1b[2;1H\x1b[M"},
        SequenceCase{"InsertDeleteCharacters",
                     ROWS "\x1b[1;3H\x1b[3@\x1b[2;2H\x1b[4P\x1b[3;1H\x1b[30@"},
        SequenceCase{"EraseCharacters", ROWS "\x1b[1;3H\x1b[43m\x1b[3X\x1b[2;18H\x1b[9X"},
        SequenceCase{"EraseLine", ROWS "\x1b[1;5H\x1b[K\x1b[2;5H\x1b[1K\x1b[3;5H\x1b[46m\x1b[2K"},
        SequenceCase{"EraseDisplay", ROWS "\x1b[3;5H\x1b[J\x1b[2;5H\x1b[1J"},
        SequenceCase{"EraseAll", ROWS "\x1b[44m\x1b[2J"},
        SequenceCase{"InsertMode", ROWS "\x1b[1;3H\x1b[4hINSERTED\x1b[4l"},
        SequenceCase{"Margins", ROWS "\x1b[?69h\x1b[3;8s\x1b[2;5r\x1b[S\x1b[T\x1b[T\x1b[3;4H\x1b[2@"
                                     "\x1b[4;4H\x1b[P\x1b[5;1H\x1b[L\x1b[?69l"},
        SequenceCase{"Wrapping",
                     "\x1b[32mabcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ\r\n"
                     "\x1b[?7lno wrap at all here please\x1b[?7h"},
        SequenceCase{"WrappingScrolls", ROWS "\r\n0123456789012345678901234567890123456789xyz"},
        SequenceCase{"Wide",
                     "\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 ok\r\n"
                     "abcdefghijklmnopqrs\xe4\xb8\xad"},
        SequenceCase{"Combining", "e\xcc\x81 a\xcc\x88\xcc\xa3 \xe4\xb8\xad\xe2\x83\x9d"},
        SequenceCase{"Attributes",
                     "\x1b[1ma\x1b[3mb\x1b[4mc\x1b[5md\x1b[7me\x1b[9mf\x1b[12mg"
                     "\x1b[22mh\x1b[23mi\x1b[24mj\x1b[25mk\x1b[27ml\x1b[29mm\x1b[10mn"},
        SequenceCase{"Colours",
                     "\x1b[30;47mA\x1b[97;100mB\x1b[38;5;123;48;5;231mC"
                     "\x1b[38;2;255;0;128;48;2;0;0;1mD\x1b[39mE\x1b[49mF"},
        SequenceCase{"ReverseVideo", ROWS "\x1b[?5h"},
        SequenceCase{"AlternateScreen", ROWS "\x1b[?1049h\x1b[2;2Halt\x1b[?1049l"},
        SequenceCase{"OnTheAlternateScreen", ROWS "\x1b[?1049h\x1b[2;2Halt\x1b[44m\x1b[S"},
        SequenceCase{"SaveRestore", ROWS "\x1b"
                                         "7\x1b[1;1H\x1b[1mX\x1b"
                                         "8Y\x1b[s\x1b[HZ\x1b[uW"},
        SequenceCase{"LineDrawing", "\x1b(0lqqk\r\nx  x\r\nmqqj\x1b(B"},
        SequenceCase{"DoubleWidthLine", ROWS "\x1b[2;1H\x1b#6"},
        SequenceCase{"Tabs", "a\tb\tc\r\n\x1b[3g\x1bH\ta\x1b[5;5H\x1bH\r\tz\x1b[Z!"},
        SequenceCase{"AlignmentPattern", "\x1b#8"},
        SequenceCase{"FullReset", ROWS "\x1b"
                                       "c"}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

#undef ROWS

// Long random runs of everything that writes, moves, scrolls and erases
// (regions and margins too, the alternate screen, inks), compared after
// every step: what a table of chosen cases might miss in the turning of
// the ring and the swapping of lines. Narrow characters only: a wide one
// half overwritten differs on purpose.
TEST(SessionScreenAsLibvtermAtRandom, LeavesTheSameCellsAfterEveryStep) {
  // A small screen makes wraps, scrolls and clamping at the edges frequent. The ranges below are
  // derived from these two sizes, so they follow when the sizes change.
  constexpr int kCols = 17;
  constexpr int kRows = 7;
  // Fixed seeds, so a failing run can be repeated; the failure message names the seed and the
  // step.
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::mt19937 random(seed);
    // Both ends are included: pick(0, 21) has 22 outcomes. `to` must not be less than `from`; one
    // less would make the divisor zero.
    auto pick = [&](int from, int to) {
      return from + static_cast<int>(random() % static_cast<unsigned>(to - from + 1));
    };
    auto csi = [](const std::string& body) { return "\x1b[" + body; };
    TerminalEmulator terminal(kCols, kRows);
    ReferenceScreen reference(kCols, kRows);
    // Everything fed under this seed, kept only for the failure message. The screens carry their
    // state from step to step, so the last bytes alone may not explain a difference.
    std::string history;
    for (int step = 0; step < 1500; ++step) {
      std::string bytes;
      // Text has three of the 22 outcomes, so that the other steps find something to move and
      // erase.
      switch (pick(0, 21)) {
        case 0:
        case 1:
        case 2: {
          // Up to 25 characters on 17 columns: a long run passes the right edge even from the
          // first column. About one character in ten is a blank.
          int length = pick(1, 25);
          for (int i = 0; i < length; ++i)
            bytes += static_cast<char>(pick(0, 9) == 0 ? ' ' : pick('!', '~'));
          break;
        }
        case 3:
          bytes = "\r\n";
          break;
        case 4:
          bytes = pick(0, 1) ? "\n"
                             : "\x1b"
                               "D";
          break;
        case 5:
          bytes = "\x1bM";
          break;
        case 6:
          bytes = csi(std::to_string(pick(1, kRows)) + ";" + std::to_string(pick(1, kCols)) + "H");
          break;
        case 7: {
          // `top` stops one short of the last row so that the bottom can always lie below it: with
          // 7 rows, top 6 leaves only 7. One time in four the region is reset to the whole screen
          // instead.
          int top = pick(1, kRows - 1);
          bytes = pick(0, 3) == 0
                      ? csi("r")
                      : csi(std::to_string(top) + ";" + std::to_string(pick(top + 1, kRows)) + "r");
          break;
        }
        case 8: {
          if (pick(0, 2) == 0) {
            bytes = csi("?69l");
          } else {
            // Mode 69 is switched on first because the margins take effect only under it. As with
            // the rows, `left` stops one short, so 16 pairs with 17.
            int left = pick(1, kCols - 1);
            bytes = csi("?69h") +
                    csi(std::to_string(left) + ";" + std::to_string(pick(left + 1, kCols)) + "s");
          }
          break;
        }
        case 9:
          // The index picks one letter of the literal: lines inserted or deleted (L, M), scrolling
          // (S, T), characters erased, deleted or inserted (X, P, @). Counts reach 9, more than
          // the 7 rows, so the limits are tried too.
          bytes = csi(std::to_string(pick(1, 9)) + "LMSTXP@"[pick(0, 6)]);
          break;
        case 10:
          bytes = csi(std::to_string(pick(0, 2)) + "JK"[pick(0, 1)]);
          break;
        case 11:
          // The ink stays in force for later steps, so later erasing and scrolling run with a
          // background colour set.
          bytes = csi(std::to_string(pick(30, 37)) + ";" + std::to_string(pick(40, 47)) + "m");
          break;
        case 12:
          bytes = csi("38;5;" + std::to_string(pick(0, 255)) + ";48;2;" +
                      std::to_string(pick(0, 255)) + ";1;2m");
          break;
        case 13:
          // The first number resets or sets an attribute, the second mostly switches one off, in a
          // single sequence.
          bytes = csi(std::to_string(pick(0, 9)) + ";" + std::to_string(pick(21, 29)) + "m");
          break;
        case 14:
          bytes = pick(0, 1) ? csi("4h") : csi("4l");
          break;
        case 15:
          // Wrapping is switched on four times in five, so that long text mostly goes on to the
          // next row.
          bytes = pick(0, 4) ? csi("?7h") : csi("?7l");
          break;
        case 16:
          bytes = pick(0, 1) ? csi("?1049h") : csi("?1049l");
          break;
        case 17:
          bytes = pick(0, 1) ? csi("?5h") : csi("?5l");
          break;
        case 18:
          // Two literals, since "\x81" directly followed by "a" would be read as one longer hex
          // escape.
          bytes =
              "e\xcc\x81"
              "a\xcc\x88\xcc\xa3";
          break;
        case 19:
          // Saves or restores the cursor; a restore may come before any save. The std::string is
          // needed because adding a character to a bare literal would move a pointer.
          bytes = std::string("\x1b") + "78"[pick(0, 1)];
          break;
        case 20:
          // A full reset wipes the modes, regions and text built up so far, so it is kept rare:
          // one in 21 of these steps, about three in a run of 1500. The rest are tabs.
          bytes = pick(0, 20) == 0 ? "\x1b"
                                     "c"
                                   : "\t";
          break;
        case 21:
          bytes = csi(std::to_string(pick(1, 5)) + "ABCDEFG"[pick(0, 6)]);
          break;
      }
      // Added before the comparison, so that the message ends with the bytes of the failing step.
      history += bytes;
      terminal.Feed(bytes.data(), bytes.size());
      reference.Feed(bytes);
      std::string differences = ScreenDifferences(terminal, reference);
      // Stops the whole test at the first difference, since later ones would mostly follow from
      // it. Only the last 300 bytes are printed, with control characters escaped.
      ASSERT_EQ(differences, "") << "seed " << seed << ", step " << step << ", the last bytes "
                                 << testing::PrintToString(history.substr(
                                        history.size() > 300 ? history.size() - 300 : 0));
    }
  }
}

// The output of a real program, fed to both screens as it came; the
// screens are compared after each part (before each key) and after the
// whole fed again in pieces of every size, which splits sequences and
// characters everywhere.
class RealPrograms : public testing::Test {
 protected:
  // The ASSERTs leave only this function, not the test that called it, so the tests call it last.
  void Compare(const PtyRun& run) {
    std::vector<std::string> parts = CaptureOnPty(run);
    ASSERT_FALSE(parts.empty()) << run.argv[0];
    // Without output both screens would stay blank and agree, and the test would pass having
    // compared nothing.
    ASSERT_FALSE(parts.front().empty()) << run.argv[0] << " wrote nothing";
    TerminalEmulator terminal(run.cols, run.rows);
    ReferenceScreen reference(run.cols, run.rows);
    std::string all;
    for (size_t i = 0; i < parts.size(); ++i) {
      // The same two screens take all the parts, so a sequence cut off at the end of one part is
      // completed by the next.
      terminal.Feed(parts[i].data(), parts[i].size());
      reference.Feed(parts[i]);
      all += parts[i];
      EXPECT_EQ(ScreenDifferences(terminal, reference), "") << run.argv[0] << " part " << i;
    }
    TerminalEmulator pieces(run.cols, run.rows);
    std::mt19937 random(7);
    for (size_t at = 0; at < all.size();) {
      // From 1 to 97 bytes, or what is left. At least one byte is taken each time, so the loop
      // ends. The type is named because the generator's result need not be size_t, and std::min
      // wants two alike.
      size_t length = std::min<size_t>(all.size() - at, 1 + random() % 97);
      pieces.Feed(all.data() + at, length);
      at += length;
    }
    // The reference was fed part by part and serves as the measure for both emulators, so a
    // failure only in the "fed in pieces" checks points at state lost between two Feed calls.
    EXPECT_EQ(ScrollbackDifferences(terminal, reference), "") << run.argv[0];
    EXPECT_EQ(ScreenDifferences(pieces, reference), "") << run.argv[0] << " fed in pieces";
    EXPECT_EQ(ScrollbackDifferences(pieces, reference), "") << run.argv[0] << " fed in pieces";
  }

  // The whole environment is spelled out: TERM settles which sequences the programs write, LANG
  // makes them write UTF-8, and HOME in the temporary folder keeps the user's own start-up files
  // out.
  std::vector<std::string> Environment() const {
    return {"TERM=xterm-256color", "LANG=C.UTF-8", "HOME=" + home_.string(), "PATH=/usr/bin:/bin"};
  }

  // Must stay above `home_`, which is initialised from it; members are built in the order they are
  // declared.
  test_support::TempFolder folder_{"session-screen"};
  fs::path home_ = folder_.path();
};

TEST_F(RealPrograms, LsInColour) {
  PtyRun run;
  // ls writes into a pipe here, where it would leave out colours unless told "always".
  run.argv = {"/bin/sh", "-c", "ls --color=always -l /usr/bin | head -100"};
  run.env = Environment();
  Compare(run);
}

TEST_F(RealPrograms, TopInBatchMode) {
  if (!fs::exists("/usr/bin/top")) GTEST_SKIP() << "no top on this machine";
  PtyRun run;
  // One round of output and top ends by itself, so no keys are needed.
  run.argv = {"/usr/bin/top", "-b", "-n1"};
  run.env = Environment();
  run.cols = 120;
  run.rows = 40;
  Compare(run);
}

TEST_F(RealPrograms, TopOnItsScreen) {
  if (!fs::exists("/usr/bin/top")) GTEST_SKIP() << "no top on this machine";
  PtyRun run;
  // Without -b top draws its full-screen display.
  run.argv = {"/usr/bin/top", "-n1"};
  run.env = Environment();
  Compare(run);
}

// vi on a file of long, short, tabbed and wide lines: opened, moved
// through (to the end and back, which scrolls), a line joined, numbers
// shown, and left without saving.
TEST_F(RealPrograms, ViOpeningAFile) {
  fs::path vi = "/usr/bin/vi";
  if (!fs::exists(vi)) GTEST_SKIP() << "no vi on this machine";
  fs::path file = home_ / "notes.txt";
  {
    // The inner block closes the stream, so the file is completely written before vi opens it.
    std::ofstream out(file);
    for (int i = 1; i <= 120; ++i) {
      out << "line " << i << "\t";
      // Lines divisible by 35 get both the long run and the wide and combining characters.
      if (i % 7 == 0) out << std::string(150, 'w') << " wrapped";
      if (i % 5 == 0) out << " \xe4\xb8\xad\xe6\x96\x87 caf\xc3\xa9 e\xcc\x81";
      out << "\n";
    }
  }
  PtyRun run;
  run.argv = {vi.string(), file.string()};
  run.env = Environment();
  // In order: the end, the top, 30 lines down, join, numbers on, Page Down, Ctrl+B for a page
  // back, quit. The "!" is needed because the join changed the text and a plain :q would refuse.
  run.keys = {"G", "gg", "30j", "J", ":set number\r", "\x1b[6~", "\x02", ":q!\r"};
  Compare(run);
}

}  // namespace
