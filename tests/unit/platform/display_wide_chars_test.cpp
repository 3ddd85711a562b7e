// Characters that take two columns (日本語, 😀): two cells on screen, never
// half of one, in the screen model, in the controls and in the entry
// field's caret and scrolling.
#include <gtest/gtest.h>
#include <os2.h>

#include <string>

#include "display/cell_painter.h"
#include "headless_session.h"
#include "test_dialog.h"
#include "text/columns.h"
#include "utf8_locale_fixture.h"

namespace {

using headless::CellRect;
using headless::ScreenRectOf;
using platform::display::Cell;
using platform::display::CellPainter;
using platform::display::Rect;
using platform::display::Role;
using platform::display::Screen;
namespace ht = platform::testing;

// Widths come from the locale's tables, as on the terminal.
class WideChars : public Utf8Locale {
 protected:
  // One row of a screen as text: "." for a wide character's tail.
  static std::string Row(const Screen& screen, int y) {
    std::u32string out;
    for (int x = 0; x < screen.cols; ++x) {
      const Cell& cell = screen.At(x, y);
      out += cell.wideTail ? U'.' : cell.ch;
    }
    std::string bytes;
    for (char32_t ch : out) {
      std::string one;
      if (ch < 0x80) {
        one = static_cast<char>(ch);
      } else {
        // Only the characters of these tests: 3-byte and 4-byte forms.
        if (ch >= 0x10000) {
          one += static_cast<char>(0xf0 | (ch >> 18));
          one += static_cast<char>(0x80 | ((ch >> 12) & 0x3f));
        } else {
          one += static_cast<char>(0xe0 | (ch >> 12));
        }
        one += static_cast<char>(0x80 | ((ch >> 6) & 0x3f));
        one += static_cast<char>(0x80 | (ch & 0x3f));
      }
      bytes += one;
    }
    return bytes;
  }
};

TEST_F(WideChars, WidthsAreTheTerminals) {
  EXPECT_EQ(platform::text::CharColumns(U'a'), 1);
  EXPECT_EQ(platform::text::CharColumns(U'é'), 1);
  EXPECT_EQ(platform::text::CharColumns(U'日'), 2);
  EXPECT_EQ(platform::text::CharColumns(U'😀'), 2);
  EXPECT_EQ(platform::display::TextColumns("日本語 x"), 8);
  EXPECT_EQ(platform::display::TextColumns("~R日", true), 3);
  EXPECT_EQ(platform::text::FitColumns("日本語", 5), 6u) << "two characters, never half of one";
  EXPECT_EQ(platform::text::FitColumns("日本語", 1), 3u) << "at least one character";
}

struct PaintCase {
  const char* name;
  Rect clip;          // in a screen of 8 x 1
  const char* first;  // painted at column `at` first
  int at;
  const char* second;  // then painted at column `at2` (may be empty)
  int at2;
  const char* row;  // all 8 cells, "." for a tail
};

TEST_F(WideChars, CellPainterNeverShowsHalfACharacter) {
  const PaintCase cases[] = {
      {"two cells each", {0, 0, 8, 1}, "日本x", 0, "", 0, "日.本.x   "},
      {"cut by the clip", {0, 0, 5, 1}, "日本語", 0, "", 0, "日.本.    "},
      {"cut at the left", {1, 0, 7, 1}, "日本語", 0, "", 0, "  本.語.  "},
      {"left half overwritten", {0, 0, 8, 1}, "日本", 0, "a", 2, "日.a     "},
      {"right half overwritten", {0, 0, 8, 1}, "日本", 0, "a", 1, " a本.    "},
      {"wide over two narrow", {0, 0, 8, 1}, "abcd", 0, "😀", 1, "a😀.d    "},
      {"wide over wide, shifted", {0, 0, 8, 1}, "日本", 0, "語", 1, " 語.     "},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    screen.Resize(8, 1);
    CellPainter(screen, Rect{0, 0, 8, 1}, c.clip).Text(c.at, 0, c.first, Role::Window);
    CellPainter(screen, Rect{0, 0, 8, 1}, Rect{0, 0, 8, 1}).Text(c.at2, 0, c.second, Role::Window);
    EXPECT_EQ(Row(screen, 0), c.row);
  }
}

// A text session's wide characters, in the program's colours: the same
// rule, so that a window over a session never leaves half of one.
TEST_F(WideChars, SessionCellsNeverShowHalfACharacter) {
  platform::display::Ink ink;
  ink.fg = 2;
  const char32_t kNoMarks[platform::display::kCellCombining] = {};
  struct InkCase {
    const char* name;
    Rect clip;
    int at;
    const char* over;  // then painted by a window at column 2 (may be empty)
    const char* row;
  };
  const InkCase cases[] = {
      {"whole", {0, 0, 8, 1}, 1, "", " 中.     "},
      {"cut by the clip", {0, 0, 2, 1}, 1, "", "        "},
      {"cut at the left", {2, 0, 6, 1}, 1, "", "        "},
      {"right half under a window", {0, 0, 8, 1}, 1, "│", "  │     "},
      {"left half under a window", {0, 0, 8, 1}, 2, "│", "  │     "},
  };
  for (const InkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    screen.Resize(8, 1);
    CellPainter(screen, Rect{0, 0, 8, 1}, c.clip).GridCell(c.at, 0, U'中', kNoMarks, ink, true);
    CellPainter(screen, Rect{0, 0, 8, 1}, Rect{0, 0, 8, 1}).Text(2, 0, c.over, Role::Window);
    EXPECT_EQ(Row(screen, 0), c.row);
  }
}

TEST_F(WideChars, ParametersFieldShowsThemAlignedWithTheCaretBehind) {
  headless::Session session;
  HWND dlg = test_dialog::Load();
  ASSERT_NE(dlg, NULLHANDLE);
  HWND field = WinWindowFromID(dlg, DID_TEST_FIELD2);
  WinSetFocus(HWND_DESKTOP, field);
  ht::TypeText("日本語 😀x");
  ht::PumpMessages();
  Screen screen = ht::CurrentScreen();
  CellRect rect = ScreenRectOf(field);
  CellRect frame = ScreenRectOf(dlg);
  EXPECT_EQ(ht::ScreenText(rect.x, rect.y, 10), "日本語 😀x");
  EXPECT_EQ(screen.caretX, rect.x + 10);
  // The row ends where every other row ends: the dialog's right border.
  EXPECT_EQ(ht::ScreenText(frame.x + frame.cx - 1, rect.y, 1), "│");
  CHAR text[64];
  WinQueryDlgItemText(dlg, DID_TEST_FIELD2, sizeof text, text);
  EXPECT_STREQ(text, "日本語 😀x");
}

TEST_F(WideChars, EntryFieldScrollsAndClicksByColumns) {
  headless::Session session;
  HWND dlg = test_dialog::Load();
  ASSERT_NE(dlg, NULLHANDLE);
  HWND field = WinWindowFromID(dlg, DID_TEST_FIELD1);
  CellRect rect = ScreenRectOf(field);
  std::string typed;
  for (int i = 0; i < rect.cx; ++i) typed += "語";  // twice the field's width
  ht::TypeText(typed);
  ht::PumpMessages();
  Screen screen = ht::CurrentScreen();
  EXPECT_GE(screen.caretX, rect.x);
  EXPECT_LT(screen.caretX, rect.x + rect.cx) << "the caret stays in view";
  EXPECT_NE(screen.At(rect.x + rect.cx - 1, rect.y).ch, U'語')
      << "a wide character cut in half at the field's edge";
  // A click on either half of the third character puts the caret before it.
  ht::PressKey(platform::display::Key::Home);
  ht::PumpMessages();
  for (int half : {4, 5}) {
    ht::Click(rect.x + half, rect.y);
    ht::PressKey(platform::display::Key::Delete);
    ht::PumpMessages();
    CHAR text[600];
    WinQueryDlgItemText(dlg, DID_TEST_FIELD1, sizeof text, text);
    EXPECT_EQ(std::string(text).size(), typed.size() - 3 * (half - 3)) << half;
  }
}

}  // namespace
