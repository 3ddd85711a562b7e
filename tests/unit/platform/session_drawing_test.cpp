// What a text session's program wrote reaches the display whole: a
// character with its combining marks (as many as a cell keeps) stays one
// cell, the marks beside its character, a wide one's too.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <string>

#include "display/screen.h"
#include "headless_session.h"
#include "os2.h"
#include "sessions_probe.h"
#include "testing/headless.h"

namespace {

using namespace sessions_probe;
using platform::display::Cell;

// The probe in a session window of a headless desktop, showing `screen`
// until it reads a "q"; ended when the test ends.
class SessionDrawing : public testing::Test {
 protected:
  void TearDown() override {
    if (pid_ == 0) return;
    kill(static_cast<pid_t>(pid_), SIGKILL);
    EXPECT_TRUE(WaitUntil([&] {
      platform::testing::PumpMessages();
      return WinQuerySwitchHandle(NULLHANDLE, pid_) == NULLHANDLE;
    }));
  }

  void StartProbe(const std::string& screen) {
    block_ = Block({"QUINTREL_PROBE_REPORT=" + (tmp_.path() / "report.txt").string(),
                    "QUINTREL_PROBE_SCREEN=" + screen});
    STARTDATA data;
    memset(&data, 0, sizeof data);
    data.Length = sizeof data;
    data.Related = SSF_RELATED_INDEPENDENT;
    data.FgBg = SSF_FGBG_FORE;
    data.PgmName = const_cast<PSZ>(kProbe);
    data.Environment = reinterpret_cast<PBYTE>(block_.data());
    data.SessionType = SSF_TYPE_WINDOWABLEVIO;
    ULONG id = 0;
    ASSERT_EQ(DosStartSession(&data, &id, &pid_), NO_ERROR);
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

  headless::Session session_;
  TempFolder tmp_;
  std::string block_;
  PID pid_ = 0;
};

TEST_F(SessionDrawing, CombiningMarksReachTheDisplayWithTheirCharacter) {
  // e + U+0301; a + U+0301 U+0323 U+0308 (the third is more than a cell
  // keeps); 中 + U+0301 on a character two columns wide; then plain x.
  StartProbe("marks:\r\ne\xcc\x81 a\xcc\x81\xcc\xa3\xcc\x88 \xe4\xb8\xad\xcc\x81x");
  ASSERT_TRUE(WaitUntil([] {
    platform::testing::PumpMessages();
    return platform::testing::FindOnScreen("marks:").first >= 0;
  }));
  ASSERT_TRUE(WaitUntil([&] {
    platform::testing::PumpMessages();
    return CellBelow("marks:", 6).ch == U'x';
  })) << "the marks' line did not show";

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
