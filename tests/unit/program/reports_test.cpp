// Ends of real programs started from the launcher: quintrel shows one box
// for each, with the session id or application handle and the result code;
// quintrel-silent shows nothing.
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "host/termination_queue.h"
#include "launcher_fixture.h"
#include "sessions_probe.h"
#include "start.h"
#ifndef QUINTREL_SILENT
#include "termination.h"
#endif

namespace launcher_test {
namespace {

using platform::display::Key;
using platform::testing::OpenMessageBoxes;
using platform::testing::PressChar;
using platform::testing::PressKey;
using platform::testing::Script;
using sessions_probe::TempFolder;

#ifndef QUINTREL_SILENT
PSZ TermQueue() { return szTerminationQueue; }
constexpr bool kReports = true;
#else
PSZ TermQueue() { return nullptr; }
constexpr bool kReports = false;
#endif

std::string Report(ULONG id, LONG code) {
  return "Application " + std::to_string(id) + " terminated with code " + std::to_string(code);
}

bool NoProgramRuns() { return platform::testing::WindowList().empty(); }

// The launcher dialog with real starts.
class Reports : public LauncherDialog {
 protected:
  void SetUp() override {
    LauncherDialog::SetUp();
    platform::testing::SetStartDryRun(false);
  }

  std::string ProbeEnv(const std::string& how) {
    return "QUINTREL_PROBE_REPORT=" + (tmp_.path() / ("r" + std::to_string(++runs_))).string() +
           "," + how;
  }

  // Runs the dialog modally: `start` first, then every report box that comes
  // up is read (top-most) and closed with Enter, until `expected` boxes have
  // been seen and no started program runs any more (then, without reports,
  // a further moment to be sure none comes); then "~Exit".
  std::vector<std::string> RunDialog(std::function<void()> start, size_t expected) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::string> texts;
    bool graceGiven = false;
    std::function<void()> watch = [&] {
      auto boxes = OpenMessageBoxes();
      if (!boxes.empty()) {
        texts.push_back(boxes[0].text);
        PressKey(Key::Enter);
        Script(watch);
        return;
      }
      bool finished = texts.size() >= expected && NoProgramRuns();
      if (finished && !graceGiven) {
        // A report that should not come gets its chance to show up.
        graceGiven = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Script(watch);
        return;
      }
      if (finished || std::chrono::steady_clock::now() > deadline) {
        PressChar("e", /*alt=*/true);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Script(watch);
    };
    Script([&] { start(); });
    Script(watch);
    EXPECT_EQ(WinProcessDlg(dlg_), 1u);
    return texts;
  }

  TempFolder tmp_;
  int runs_ = 0;
};

struct EndCase {
  const char* how;
  LONG code;
  bool viaSession;
};

class ReportedEnd : public Reports, public testing::WithParamInterface<EndCase> {};

TEST_P(ReportedEnd, ShowsOneBoxWithTheIdAndTheResultCode) {
  const EndCase& c = GetParam();
  char program[260], params[260] = "", dir[260] = "", env[501];
  strcpy(program, QUINTREL_PROBE_PATH);
  strcpy(env, ProbeEnv(c.how).c_str());
  ULONG id = 0;
  auto texts = RunDialog(
      [&] {
        id = c.viaSession ? StartWithDosStartSession(program, params, dir, env, 1, 0, TermQueue())
                          : StartWithWinStartApp(program, params, dir, env, 1, 0, dlg_);
      },
      kReports ? 1 : 0);
  ASSERT_NE(id, 0u);
  if (kReports) {
    EXPECT_EQ(texts, std::vector<std::string>{Report(id, c.code)});
  } else {
    EXPECT_TRUE(texts.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(ExitCodesAndSignals, ReportedEnd,
                         testing::Values(EndCase{"QUINTREL_PROBE_EXIT=0", 0, true},
                                         EndCase{"QUINTREL_PROBE_EXIT=3", 3, true},
                                         EndCase{"QUINTREL_PROBE_EXIT=255", 255, true},
                                         EndCase{"QUINTREL_PROBE_SIGNAL=9", 137, true},
                                         EndCase{"QUINTREL_PROBE_EXIT=0", 0, false},
                                         EndCase{"QUINTREL_PROBE_EXIT=3", 3, false},
                                         EndCase{"QUINTREL_PROBE_EXIT=255", 255, false},
                                         EndCase{"QUINTREL_PROBE_SIGNAL=9", 137, false}),
                         [](const auto& info) {
                           return std::string(info.param.viaSession ? "Session" : "App") +
                                  std::to_string(info.param.code);
                         });

TEST_F(Reports, ProgramFieldKeepsWhatWasTypedAndTheNextRunStartsIt) {
  Command(dlg_, DID_CANCEL);
  CheckButton(DID_TYPE_OS2WINDOW);
  Fill(QUINTREL_PROBE_PATH, "", "", ProbeEnv("QUINTREL_PROBE_EXIT=3").c_str());
  auto texts = RunDialog([&] { Command(dlg_, DID_OK); }, kReports ? 1 : 0);
  ASSERT_EQ(texts.size(), kReports ? 1u : 0u);
  EXPECT_EQ(ItemText(dlg_, DID_PROGRAM), QUINTREL_PROBE_PATH);
  if (kReports) {
    EXPECT_EQ(std::string(StateOf(dlg_)->szProgram), texts[0]);
  }

  platform::testing::SetStartDryRun(true);
  Command(dlg_, DID_OK);
  auto reqs = platform::testing::SessionStartRequests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[1].pgmName, QUINTREL_PROBE_PATH);
}

#ifndef QUINTREL_SILENT
TEST_F(Reports, ReportWhileAStartersErrorBoxIsUpOpensOnTopAndHarmsNeither) {
  char program[260], params[260] = "", dir[260] = "", env[501];
  strcpy(program, QUINTREL_PROBE_PATH);
  strcpy(env, ProbeEnv("QUINTREL_PROBE_SLEEP_MS=200,QUINTREL_PROBE_EXIT=3").c_str());
  HAPP happ = StartWithWinStartApp(program, params, dir, env, 1, 0, dlg_);
  ASSERT_NE(happ, 0u);

  std::vector<platform::testing::MessageBoxInfo> seen;
  std::function<void()> waitForBoth = [&] {
    auto boxes = OpenMessageBoxes();
    if (boxes.size() >= 2) {
      seen = boxes;
      PressKey(Key::Enter);
      PressKey(Key::Enter);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Script(waitForBoth);
  };
  Script(waitForBoth);
  platform::testing::SetNextAppStartError(MAKEERRORID(SEVERITY_ERROR, 0x1234));
  char program2[260] = "nosuch";
  EXPECT_EQ(StartWithWinStartApp(program2, params, dir, env, 1, 0, dlg_), 0u);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, Report(happ, 3));
  EXPECT_EQ(seen[0].caption, "Quintrel");
  EXPECT_EQ(seen[1].text, "Program failed error 1234");
  EXPECT_TRUE(OpenMessageBoxes().empty());
}

// The report box is owned by the desktop: while it is up the dialog still
// takes clicks and typing, and "~Run" still starts.
TEST_F(Reports, TheDialogTakesInputWhileAReportIsUp) {
  platform::testing::SetStartDryRun(true);
  Command(dlg_, DID_CANCEL);
  CheckButton(DID_TYPE_OS2WINDOW);
  WinPostMsg(dlg_, WM_APPTERMINATENOTIFY, MPFROMLONG(5), MPFROMLONG(3));
  Script([&] {
    ASSERT_EQ(OpenMessageBoxes().size(), 1u);
    headless::ClickOn(WinWindowFromID(dlg_, DID_PROGRAM));
    platform::testing::TypeText("prog");
    PressChar("r", /*alt=*/true);
  });
  Script([&] {
    EXPECT_EQ(ItemText(dlg_, DID_PROGRAM), "prog");
    auto start = platform::testing::LastSessionStartRequest();
    ASSERT_TRUE(start.has_value()) << "~Run started nothing while the report was up";
    EXPECT_EQ(start->pgmName, "prog");
    ASSERT_EQ(OpenMessageBoxes().size(), 1u);
    EXPECT_EQ(OpenMessageBoxes()[0].text, Report(5, 3));
    PressKey(Key::F6);  // back to the report
    PressKey(Key::Enter);
  });
  Script([&] {
    EXPECT_TRUE(OpenMessageBoxes().empty());
    PressChar("e", /*alt=*/true);
  });
  EXPECT_EQ(WinProcessDlg(dlg_), 1u);
}

// A second copy of quintrel finds the queue name taken: it opens as usual
// and still reports its WinStartApp starts.
TEST(SecondCopy, OpensWithoutAnErrorAndReportsWinStartAppStarts) {
  headless::Session session;
  HQUEUE first = NULLHANDLE;
  ASSERT_EQ(DosCreateQueue(&first, QUE_FIFO | QUE_CONVERT_ADDRESS, szTerminationQueue), NO_ERROR);
  HWND dlg =
      WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, LauncherDlgProc, NULLHANDLE, DLG_LAUNCHER, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  EXPECT_TRUE(OpenMessageBoxes().empty());

  TempFolder tmp;
  char program[260], params[260] = "", dir[260] = "", env[501];
  strcpy(program, QUINTREL_PROBE_PATH);
  strcpy(
      env,
      ("QUINTREL_PROBE_REPORT=" + (tmp.path() / "r").string() + ",QUINTREL_PROBE_EXIT=3").c_str());
  HAPP happ = 0;
  std::vector<std::string> texts;
  std::function<void()> watch = [&] {
    auto boxes = OpenMessageBoxes();
    if (!boxes.empty()) {
      texts.push_back(boxes[0].text);
      PressKey(Key::Enter);
      Script([] { PressChar("e", true); });
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Script(watch);
  };
  Script([&] { happ = StartWithWinStartApp(program, params, dir, env, 1, 0, dlg); });
  Script(watch);
  EXPECT_EQ(WinProcessDlg(dlg), 1u);
  EXPECT_EQ(texts, std::vector<std::string>{Report(happ, 3)});
  DosCloseQueue(first);
}

// Two hundred programs that end together while the dialog thread is busy:
// exactly two hundred boxes, none lost to the full message queue, none
// doubled.
TEST_F(Reports, BurstOfTwoHundredEndsGivesTwoHundredBoxes) {
  for (USHORT id = 1; id <= 200; ++id)
    platform::host::WriteTerminationElement(szTerminationQueue, id, static_cast<USHORT>(id % 7));
  std::set<std::string> expected;
  for (USHORT id = 1; id <= 200; ++id) expected.insert(Report(id, id % 7));

  // Each report's box runs the dialog's messages, so the next report opens
  // its box on top: once all have arrived, all two hundred are up at once.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::vector<std::string> shown;
  std::function<void()> watch = [&] {
    auto boxes = OpenMessageBoxes();
    if (boxes.size() < 200 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Script(watch);
      return;
    }
    for (const auto& box : boxes) {
      shown.push_back(box.text);
      PressKey(Key::Enter);
    }
    Script([] { PressChar("e", true); });
  };
  Script(watch);
  EXPECT_EQ(WinProcessDlg(dlg_), 1u);
  EXPECT_EQ(shown.size(), 200u);
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), expected);
}
#endif

}  // namespace
}  // namespace launcher_test
