// A text session whose program writes faster than the session takes its
// output: the output is taken in paced portions, held between frames and
// shown at most once a frame. Nothing of it may be lost or reordered on
// the way, the last screen must show once the output stops, and a program
// that ends in the middle of a flood must still close its window.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

#include "headless_session.h"
#include "host/drives.h"
#include "os2.h"
#include "pm/window.h"
#include "pm/window_manager.h"
#include "sessions/session_window.h"
#include "sessions/text_session.h"
#include "sessions_probe.h"
#include "start_records.h"
#include "test_dialog.h"
#include "testing/headless.h"
#include "testing/start_requests.h"

namespace {

using sessions_probe::WaitUntil;

bool PumpUntil(const std::function<bool()>& done) {
  return WaitUntil([&] {
    platform::testing::PumpMessages();
    return done();
  });
}

// Lines 1 to 40000 (far more than the session takes in one frame), then
// the last words of the case.
constexpr const char* kFlood = "seq 1 40000; echo flood-over";

class SessionFlood : public testing::Test {
 protected:
  void SetUp() override {
    platform::testing::ResetStartRequests();
    // A current directory of its own: the one an earlier test left may be gone.
    platform::host::ReloadDrives();
    ASSERT_EQ(DosSetCurrentDir(sessions_probe::OnDriveC(tmp_.path()).c_str()), NO_ERROR);
    dialog_ = test_dialog::Load(WinDefDlgProc);
    ASSERT_NE(dialog_, NULLHANDLE);
    platform::pm::ShowWindow(dialog_, true);
    platform::pm::Activate(dialog_);
  }
  void TearDown() override {
    if (pid_ != 0 && HasEntry()) kill(static_cast<pid_t>(pid_), SIGKILL);
    EXPECT_TRUE(PumpUntil([&] { return !HasEntry(); }));
    platform::testing::ResetStartRequests();
  }

  bool HasEntry() const { return WinQuerySwitchHandle(NULLHANDLE, pid_) != NULLHANDLE; }

  // sh -c COMMAND in an "OS/2 Window".
  void Start(const std::string& command, bool foreground) {
    std::string inputs = "-c \"" + command + "\"";
    STARTDATA data = start_records::ChildSession("/bin/sh");
    data.FgBg = foreground ? SSF_FGBG_FORE : SSF_FGBG_BACK;
    data.PgmInputs = reinterpret_cast<PBYTE>(inputs.data());
    ULONG id = 0;
    ASSERT_EQ(DosStartSession(&data, &id, &pid_), NO_ERROR);
    SWCNTRL control;
    ASSERT_EQ(WinQuerySwitchEntry(WinQuerySwitchHandle(NULLHANDLE, pid_), &control), 0u);
    frame_ = control.hwnd;
    rect_ = headless::ScreenRectOf(frame_);  // composes: never while the flood is read
  }

  // Row y of the session's screen: as the emulator holds it, or as the
  // display shows it (the window is in front).
  std::string Row(int y, bool shown) {
    std::string text;
    platform::sessions::TextSession* session = platform::sessions::SessionOfWindow(frame_);
    if (session == nullptr) return text;
    // What the loop presented, not a screen composed afresh for the test.
    platform::display::Screen screen = platform::testing::LastPresentedScreen();
    for (int x = 0; x < session->Terminal().Cols(); ++x) {
      char32_t ch = shown ? screen.At(rect_.x + 1 + x, rect_.y + 1 + y).ch
                          : session->Terminal().CellAt(x, y).ch;
      if (ch > U' ' && ch < 0x80) text += static_cast<char>(ch);
    }
    return text;
  }

  headless::Session session_;
  sessions_probe::TempFolder tmp_;
  HWND dialog_ = NULLHANDLE;
  HWND frame_ = NULLHANDLE;
  headless::CellRect rect_{};
  PID pid_ = 0;
};

struct FloodCase {
  const char* name;
  bool foreground;
};

class SessionFloods : public SessionFlood, public testing::WithParamInterface<FloodCase> {};

TEST_P(SessionFloods, EveryLineArrivesInOrderAndTheLastScreenShows) {
  const FloodCase& c = GetParam();
  Start(std::string(kFlood) + "; exec sleep 1000", c.foreground);
  int rows = platform::sessions::SessionOfWindow(frame_)->Terminal().Rows();
  // The last words on the row above the cursor's, the flood's last lines
  // above them, each whole.
  ASSERT_TRUE(PumpUntil([&] { return Row(rows - 2, c.foreground) == "flood-over"; }))
      << "the last screen never showed; row: " << Row(rows - 2, c.foreground);
  for (int y = 0; y < rows - 2; ++y)
    EXPECT_EQ(Row(y, c.foreground), std::to_string(40000 - (rows - 3) + y)) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionFloods,
                         testing::Values(FloodCase{"InFront", true},
                                         FloodCase{"BehindTheDialog", false}),
                         [](const testing::TestParamInfo<FloodCase>& info) {
                           return info.param.name;
                         });

// A program that ends while the session holds its output back: the rest is
// taken, the window closes and the window list forgets the program.
TEST_F(SessionFlood, AnEndInTheMiddleOfAFloodClosesTheWindow) {
  Start("seq 1 40000; exit 3", true);
  EXPECT_TRUE(PumpUntil([&] { return !HasEntry(); }));
  EXPECT_FALSE(WinIsWindow(session_.hab, frame_));
}

}  // namespace
