// The termination watcher is started while the program comes up on the
// screen, and the platform creates its thread only once the first paint is
// shown. A program that starts and ends before then is still reported: its
// end waits in the queue until the watcher reads it.
#ifndef QUINTREL_SILENT
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "host/after_first_paint.h"
#include "host/queues_queue.h"
#include "host/queues_table.h"
#include "launcher_fixture.h"
#include "sessions_probe.h"
#include "start.h"
#include "termination.h"

namespace launcher_test {
namespace {

using platform::display::Key;
using platform::testing::OpenMessageBoxes;
using platform::testing::PressChar;
using platform::testing::PressKey;
using platform::testing::Script;

class WatcherAfterFirstPaint : public testing::Test {
 protected:
  void SetUp() override {
    platform::testing::ResetStartRequests();
    platform::testing::SetStartDryRun(false);
  }
  void TearDown() override {
    platform::host::FirstPaintDone();
    platform::testing::ResetStartRequests();
  }

  headless::Session session_;
  sessions_probe::TempFolder tmp_;
};

size_t ElementsWaiting(HQUEUE hq) {
  auto queue = platform::host::FindQueue(hq);
  return queue ? queue->Waiting() : 0;
}

TEST_F(WatcherAfterFirstPaint, AProgramThatEndsBeforeThePaintIsReportedOnceItIsShown) {
  platform::host::HoldUntilFirstPaint();  // as a display does when it opens
  HWND dlg =
      WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, LauncherDlgProc, NULLHANDLE, DLG_LAUNCHER, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  HQUEUE hq = StateOf(dlg)->hqTermination;
  ASSERT_NE(hq, NULLHANDLE);
  ASSERT_TRUE(platform::host::HeldUntilFirstPaint());

  char program[260], params[260] = "", dir[260] = "", env[501];
  strcpy(program, QUINTREL_PROBE_PATH);
  std::string how =
      "QUINTREL_PROBE_REPORT=" + (tmp_.path() / "r").string() + ",QUINTREL_PROBE_EXIT=3";
  strcpy(env, how.c_str());
  ULONG id = StartWithDosStartSession(program, params, dir, env, 1, 0, szTerminationQueue);
  ASSERT_NE(id, 0u);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool endWaited = false, stillHeld = false;
  std::string report;
  std::function<void()> afterPaint = [&] {
    auto boxes = OpenMessageBoxes();
    if (!boxes.empty()) {
      report = boxes[0].text;
      PressKey(Key::Enter);
      PressChar("e", /*alt=*/true);
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) return PressChar("e", /*alt=*/true);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Script(afterPaint);
  };
  // The program's end reaches the queue while the watcher is not yet
  // there: nobody takes it out.
  std::function<void()> beforePaint = [&] {
    if (ElementsWaiting(hq) == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Script(beforePaint);
      return;
    }
    endWaited = ElementsWaiting(hq) == 1;
    stillHeld = platform::host::HeldUntilFirstPaint();
    platform::host::FirstPaintDone();  // as the display does once its paint is shown
    Script(afterPaint);
  };
  Script(beforePaint);
  EXPECT_EQ(WinProcessDlg(dlg), 1u);

  EXPECT_TRUE(endWaited);
  EXPECT_TRUE(stillHeld);
  EXPECT_EQ(report, "Application " + std::to_string(id) + " terminated with code 3");
}

}  // namespace
}  // namespace launcher_test
#endif
