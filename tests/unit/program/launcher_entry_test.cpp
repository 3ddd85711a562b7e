// The program entry: its calls in order, the window-list entry while the
// dialog runs, and exit code 0 on every way out.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "heap_seam_control.h"
#include "launcher_fixture.h"
#include "sessions_probe.h"
#include "start.h"
#ifndef QUINTREL_SILENT
#include "termination.h"
#endif

namespace launcher_test {
namespace {

using platform::testing::Script;

// Filter for CallsNamed. The order here has no effect on the result, because CallsNamed keeps the
// order of the log; the expected order stands in each test.
const std::vector<std::string> kEntryCalls = {
    "WinInitialize",      "WinCreateMsgQueue", "WinLoadDlg",    "WinQueryWindowProcess",
    "WinAddSwitchEntry",  "WinProcessDlg",     "WinDismissDlg", "WinRemoveSwitchEntry",
    "WinDestroyMsgQueue", "WinTerminate"};

// Unlike LauncherDialog, this fixture loads no dialog: QuintrelMain makes and ends its own, so a
// test must queue its input with Script before it calls RunEntry.
class LauncherEntry : public testing::Test {
 protected:
  void SetUp() override {
    platform::testing::InstallHeadlessDisplay(80, 24);
    platform::testing::EnableCallLog(true);
  }
  void TearDown() override { platform::testing::EnableCallLog(false); }

  // The arguments are taken by value, so the pointers in argv refer to writable strings that live
  // until the entry returns. The closing null is not counted: {"quintrel"} gives argc 1 and two
  // elements in argv.
  int RunEntry(std::vector<std::string> args = {"quintrel"}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = QuintrelMain(static_cast<int>(args.size()), argv.data());
    // Taken after the entry has returned, so that the closing calls up to WinTerminate are in the
    // log too.
    log_ = platform::testing::TakeCallLog();
    return rc;
  }

  std::vector<CallRecord> log_;
};

TEST_F(LauncherEntry, RunsTheDialogInOrderAndEndsWithZeroAfterExit) {
  SWCNTRL entry = {};
  std::vector<platform::testing::WindowListEntry> listed;
  // This runs while WinProcessDlg handles the dialog. The switch entry has to be read here, since
  // it is removed again before RunEntry returns, and the closing Alt+E is what lets RunEntry
  // return at all.
  Script([&] {
    for (const auto& e : platform::testing::WindowList())
      if (e.title == "Quintrel") listed.push_back(e);
    if (!listed.empty()) WinQuerySwitchEntry(listed[0].handle, &entry);
    platform::testing::PressChar("e", /*alt=*/true);
  });

  EXPECT_EQ(RunEntry({"quintrel", "--ignored", "x"}), 0);

  std::vector<std::string> calls = CallsNamed(log_, kEntryCalls);
  std::vector<std::string> names;
  // CallsNamed gives "Name(args)"; cutting at the first parenthesis leaves the bare name, so that
  // handles and addresses don't enter the comparison.
  for (const auto& c : calls) names.push_back(c.substr(0, c.find('(')));
  EXPECT_EQ(names, (std::vector<std::string>{
                       "WinInitialize", "WinCreateMsgQueue", "WinLoadDlg", "WinQueryWindowProcess",
                       "WinAddSwitchEntry", "WinProcessDlg", "WinDismissDlg",
                       "WinRemoveSwitchEntry", "WinDestroyMsgQueue", "WinTerminate"}));

  const CallRecord& create = log_[IndexOf(log_, "WinCreateMsgQueue")];
  EXPECT_EQ(create.args.at(1), "20");
  const CallRecord& load = log_[IndexOf(log_, "WinLoadDlg")];
  // Arguments 0 and 1 are the parent and the owner, both the desktop. Argument 2, the dialog
  // procedure, is left out of the checks; 3 is the module, 4 the dialog id and 5 the creation
  // data.
  EXPECT_EQ(load.args.at(0), "1");
  EXPECT_EQ(load.args.at(1), "1");
  EXPECT_EQ(load.args.at(3), "0");
  EXPECT_EQ(load.args.at(4), "600");
  EXPECT_EQ(load.args.at(5), "NULL");
  const CallRecord& dismiss = log_[IndexOf(log_, "WinDismissDlg")];
  // Result 1 marks the ordinary exit; the failed allocation below ends with 0.
  EXPECT_EQ(dismiss.args.at(1), "1");

  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].title, "Quintrel");
  EXPECT_NE(entry.hwnd, NULLHANDLE);
  EXPECT_EQ(entry.hwndIcon, NULLHANDLE);
  EXPECT_EQ(entry.hprog, 0u);
  EXPECT_EQ(entry.idProcess, static_cast<PID>(getpid()));
  EXPECT_EQ(entry.idSession, 0u);
  EXPECT_EQ(entry.uchVisibility, static_cast<ULONG>(SWL_VISIBLE));
  EXPECT_EQ(entry.fbJump, static_cast<ULONG>(SWL_JUMPABLE));
  EXPECT_STREQ(entry.szSwtitle, "Quintrel");
  // The title has 8 characters, so the check runs from index 8 to the end of the array: the
  // terminator and all the padding must be zero.
  for (size_t i = strlen("Quintrel"); i < sizeof entry.szSwtitle; ++i)
    EXPECT_EQ(entry.szSwtitle[i], 0) << "title byte " << i;
  EXPECT_EQ(entry.bProgType, static_cast<ULONG>(PROG_DEFAULT));
}

TEST_F(LauncherEntry, FailedRecordAllocationEndsAtOnceYetAddsAndRemovesTheSwitchEntry) {
  // Must be armed before the entry runs, and picks its target by size alone. No script is needed
  // here: the dialog is already dismissed when WinProcessDlg is called, so no key has to end it.
  FailNextAllocationOfSize(sizeof(LAUNCHERSTATE));

  EXPECT_EQ(RunEntry(), 0);

  std::vector<std::string> calls = CallsNamed(log_, kEntryCalls);
  std::vector<std::string> names;
  for (const auto& c : calls) names.push_back(c.substr(0, c.find('(')));
  // Compared with the ordinary run, WinDismissDlg moves from after WinProcessDlg to before
  // WinQueryWindowProcess; the other calls keep their order.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "WinInitialize", "WinCreateMsgQueue", "WinLoadDlg", "WinDismissDlg",
                       "WinQueryWindowProcess", "WinAddSwitchEntry", "WinProcessDlg",
                       "WinRemoveSwitchEntry", "WinDestroyMsgQueue", "WinTerminate"}));
  EXPECT_EQ(log_[IndexOf(log_, "WinDismissDlg")].args.at(1), "0");
  // Nothing else of the set-up happened.
  EXPECT_FALSE(Called(log_, "WinSendDlgItemMsg"));
  EXPECT_FALSE(Called(log_, "WinSetWindowPtr"));
  EXPECT_FALSE(Called(log_, "DosCreateQueue"));
}

#ifndef QUINTREL_SILENT
// Sets environment variables for one test and gives them back.
class EnvironmentFor {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer from getenv. An unset variable is kept as nullopt, which differs from one set to an
    // empty text.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Undone last to first, so that a name set twice gets its first value back: with 1 changed to 2
  // and then 3, the saved values are 1 and 2, and restoring 2 and then 1 ends at 1.
  ~EnvironmentFor() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// No folder for queue names can be made: the launcher says so in a box of
// its own when it comes up, and still reports the end of what it starts.
TEST_F(LauncherEntry, WithoutAPrivateQueueFolderTellsWhyAndStillReportsEnds) {
  sessions_probe::TempFolder tmp;  // before TMPDIR is made unusable
  EnvironmentFor environment;
  environment.Set("XDG_RUNTIME_DIR", nullptr);
  environment.Set("TMPDIR", "/nonexistent-quintrel-test/tmp");
  environment.Set("HOME", "/nonexistent-quintrel-test/home");
  // The second box reports a real program's end, so the start must not be a dry run.
  platform::testing::SetStartDryRun(false);

  std::vector<platform::testing::MessageBoxInfo> seen;
  ULONG session = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Each look queues the next one, so the steps run between the dialog's messages: record the
  // notice and close it, start the probe once the notice is gone, record the report, then exit.
  // The lambda holds the locals by reference, which works because they outlive RunEntry.
  std::function<void()> watch = [&] {
    auto boxes = platform::testing::OpenMessageBoxes();
    // A box is counted once, though it may still be up at the next look
    // (the Enter that closes it not yet taken).
    if (!boxes.empty() && (seen.empty() || seen.back().hwnd != boxes[0].hwnd)) {
      seen.push_back(boxes[0]);
      platform::testing::PressKey(platform::display::Key::Enter);
    } else if (boxes.empty() && seen.size() == 1 && session == 0) {
      // The notice came first and is closed; now a program's end.
      char program[260] = QUINTREL_PROBE_PATH, params[260] = "", dir[260] = "", env[501];
      // The comma separates two variables within the one environment text. The exit code 5 comes
      // back in the second box.
      std::string report =
          "QUINTREL_PROBE_REPORT=" + (tmp.path() / "report").string() + ",QUINTREL_PROBE_EXIT=5";
      strcpy(env, report.c_str());
      session = StartWithDosStartSession(program, params, dir, env, 1, 0, szTerminationQueue);
    }
    // When the second box has just been recorded, its Enter was pressed before this Alt+E, so the
    // box is closed first. The deadline ends the dialog as well, and the count of boxes then fails
    // instead of the test hanging.
    if (seen.size() >= 2 || std::chrono::steady_clock::now() > deadline) {
      platform::testing::PressChar("e", /*alt=*/true);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Script(watch);
  };
  Script(watch);

  EXPECT_EQ(RunEntry(), 0);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].text.find("\\QUEUES\\QUINTREL.QUE cannot be reserved"), std::string::npos)
      << seen[0].text;
  EXPECT_NE(seen[0].text.find("/nonexistent-quintrel-test/tmp/quintrel-"), std::string::npos)
      << "the reason names the folders tried: " << seen[0].text;
  // The mask keeps the icon bits of the style and drops the rest, such as the button choice.
  EXPECT_EQ(seen[0].style & 0x00f0u, static_cast<ULONG>(MB_CUAWARNING));
  ASSERT_NE(session, 0u);
  EXPECT_EQ(seen[1].text, "Application " + std::to_string(session) + " terminated with code 5");
  EXPECT_LT(IndexOf(log_, "WinAddSwitchEntry"), IndexOf(log_, "WinMessageBox"))
      << "the notice comes once the dialog is up";
}
#endif

}  // namespace
}  // namespace launcher_test
