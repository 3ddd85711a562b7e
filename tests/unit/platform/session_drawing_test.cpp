// What a text session's program wrote reaches the display whole: a
// character with its combining marks (as many as a cell keeps) stays one
// cell, the marks beside its character, a wide one's too.
#include <gtest/gtest.h>

#include <string>

#include "display/screen.h"
#include "headless_session.h"
#include "os2.h"
#include "session_view_fixture.h"
#include "sessions_probe.h"
#include "start_records.h"
#include "testing/headless.h"

namespace {

using namespace session_view_test;
using platform::display::Cell;

// The probe in a session window of its own in front of the desktop,
// showing `screen` until it reads a "q"; ended when the test ends.
class SessionDrawing : public SessionDesktop {
 protected:
  void StartProbe(const std::string& screen) {
    block_ =
        Block({"QUINTREL_PROBE_REPORT=" + report_.string(), "QUINTREL_PROBE_SCREEN=" + screen});
    STARTDATA data = start_records::ChildSession(kProbe, block_.data());
    data.Related = SSF_RELATED_INDEPENDENT;
    data.FgBg = SSF_FGBG_FORE;
    ULONG id = 0;
    PID pid = 0;
    ASSERT_EQ(DosStartSession(&data, &id, &pid), NO_ERROR);
    started_.push_back(pid);
  }

  // The presented cell `dx` columns right of where `marker` shows, one
  // row below it.
  Cell CellBelow(const std::string& marker, int dx) {
    auto [x, y] = platform::testing::FindOnScreen(marker);
    EXPECT_GE(y, 0) << marker << " not on screen";
    platform::display::Screen screen = platform::testing::LastPresentedScreen();
    if (y < 0 || y + 1 >= screen.rows || x + dx >= screen.cols) return Cell{};
    return screen.At(x + dx, y + 1);
  }
};

TEST_F(SessionDrawing, CombiningMarksReachTheDisplayWithTheirCharacter) {
  // e + U+0301; a + U+0301 U+0323 U+0308 (the third is more than a cell
  // keeps); 中 + U+0301 on a character two columns wide; then plain x.
  StartProbe("marks:\r\ne\xcc\x81 a\xcc\x81\xcc\xa3\xcc\x88 \xe4\xb8\xad\xcc\x81x");
  ASSERT_TRUE(PumpUntil([] { return Shows("marks:"); }));
  ASSERT_TRUE(PumpUntil([&] { return CellBelow("marks:", 6).ch == U'x'; }))
      << "the marks' line did not show";

  struct Expected {
    int dx;
    char32_t ch;
    char32_t marks[platform::display::kCellCombining];
    bool tail;
  };
  const Expected row[] = {
      {0, U'e', {0x301, 0}, false}, {1, U' ', {0, 0}, false},      {2, U'a', {0x301, 0x323}, false},
      {3, U' ', {0, 0}, false},     {4, U'中', {0x301, 0}, false}, {5, U' ', {0, 0}, true},
      {6, U'x', {0, 0}, false},
  };
  for (const Expected& e : row) {
    Cell cell = CellBelow("marks:", e.dx);
    EXPECT_EQ(cell.role, platform::display::Role::Inked) << "column " << e.dx;
    EXPECT_EQ(cell.ch, e.ch) << "column " << e.dx;
    EXPECT_EQ(cell.combining[0], e.marks[0]) << "column " << e.dx;
    EXPECT_EQ(cell.combining[1], e.marks[1]) << "column " << e.dx;
    EXPECT_EQ(cell.wideTail, e.tail) << "column " << e.dx;
  }
}

}  // namespace
