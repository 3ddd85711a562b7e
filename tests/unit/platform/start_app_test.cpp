// WinStartApp with real processes: the probe reports where and how it was
// started; its end reaches the notify window of a child application.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "headless_session.h"
#include "host/drives.h"
#include "os2.h"
#include "probe_starts.h"
#include "start_records.h"
#include "test_dialog.h"
#include "testing/headless.h"
#include "testing/start_requests.h"

namespace {

using namespace sessions_probe;

// A message queue and a dialog to notify on the test thread; the probe's
// temporary folder is the current directory of drive C:, and D: stands
// for its subfolder d.
class StartApp : public ProbeStarts {
 protected:
  // The folders and QUINTREL_DRIVES are in place before ProbeStarts::SetUp runs, so that call and
  // every start after it see D: mapped to the subfolder d. The dialog is loaded once the queue
  // exists, and the messages its loading recorded are taken off before a test begins.
  void SetUp() override {
    platform::testing::InstallHeadlessDisplay(80, 24);
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 20);
    dialog_ = test_dialog::Load(headless::RecordingDlgProc);
    ASSERT_NE(dialog_, NULLHANDLE);
    headless::TakeMessages();
    fs::create_directories(tmp_.path() / "work");
    fs::create_directories(tmp_.path() / "d" / "sub");
    setenv("QUINTREL_DRIVES", ("D=" + (tmp_.path() / "d").string()).c_str(), 1);
    ProbeStarts::SetUp();
  }
  // EndStarted comes first, while the queue and the dialog's thread setup still exist; the drive
  // variable is removed so that later tests in this process don't inherit the D: mapping.
  void TearDown() override {
    EndStarted();
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    unsetenv("QUINTREL_DRIVES");
    ProbeStarts::TearDown();
  }

  // The record points into environment_ and copies nothing here, so a test that sets another block
  // in pszEnvironment has to keep that buffer alive across the start.
  PROGDETAILS Details(const char* program) {
    return start_records::Details(program, environment_.data());
  }

  // Starts with dialog_ as the notify window. After a success it waits for the probe's report, so
  // on return the report can be read and the process number is in started_ for LastPid and the
  // clean-up. A refused start returns at once, without waiting. If no report comes, the handle is
  // still returned but no process is noted.
  HAPP Start(PROGDETAILS& details, ULONG options, PCSZ params = nullptr) {
    HAPP happ = WinStartApp(dialog_, &details, params, nullptr, options);
    if (happ != NULLHANDLE) {
      // The application's process is the one behind its newest entry.
      ProbeReport report;
      if (WaitForReport(report_, report)) started_.push_back(static_cast<PID>(report.pid));
    }
    return happ;
  }

  // The ends posted to the dialog so far.
  std::vector<headless::EndNotes::Note> Notes() { return notes_.All(); }

  // The notes arrive as messages to the dialog, so each poll has to pump the queue on this thread;
  // waiting without pumping would never see one. It stops at the first note, so a caller that
  // expects exactly one checks the count itself.
  bool WaitForNote() {
    return WaitUntil([&] {
      platform::testing::PumpMessages();
      return !Notes().empty();
    });
  }

  HAB hab_ = NULLHANDLE;
  HMQ hmq_ = NULLHANDLE;
  HWND dialog_ = NULLHANDLE;
  headless::EndNotes notes_;
};

// A null startupDir leaves the record's pointer null, while "" passes a pointer to an empty text;
// both are expected to mean the temporary folder. An empty hostSubfolder stands for that folder
// itself.
struct StartupDirCase {
  const char* name;
  const char* startupDir;  // "@" stands for the temporary folder on C:
  const char* hostSubfolder;
};

class StartAppStartupDir : public StartApp, public testing::WithParamInterface<StartupDirCase> {};

TEST_P(StartAppStartupDir, ProbeRunsThereAndTheLauncherStaysPut) {
  std::string text = GetParam().startupDir ? GetParam().startupDir : "";
  // With "@\\work" the sign is replaced by the C: form of the temporary folder, which leaves the
  // full path of its subfolder work. Texts without the sign go through unchanged.
  size_t at = text.find('@');
  if (at != std::string::npos) text.replace(at, 1, OnDriveC(tmp_.path()));
  PROGDETAILS details = Details(kProbe);
  // The record needs a writable pointer, so it gets the buffer of the local text, which lives to
  // the end of the test. The null case must not use text, since text.data() is never null.
  details.pszStartupDir = GetParam().startupDir ? text.data() : nullptr;
  ASSERT_NE(Start(details, SAF_INSTALLEDCMDLINE), NULLHANDLE);
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  fs::path expected = tmp_.path();
  // Appending an empty path would add a trailing separator, and the comparison with the probe's
  // folder would then fail; so nothing is appended for an empty subfolder.
  if (GetParam().hostSubfolder[0] != '\0') expected /= GetParam().hostSubfolder;
  EXPECT_EQ(fs::path(report.cwd), expected.lexically_normal());
  // Drive numbers count from A: as 1, so 3 is C:. The launcher must still be on C: in its old
  // folder even when the probe was started on D:.
  EXPECT_EQ(platform::host::CurrentDriveNumber(), 3u);
  EXPECT_EQ("C:\\" + platform::host::CurrentDirectoryText(), OnDriveC(tmp_.path()));
}

// D: is mapped to the subfolder d, so "D:\\sub" is d/sub on the host, and "d:" with a small letter
// and no path is d itself. "work/./" checks that forward slashes and a dot component lead to the
// same folder as "work".
INSTANTIATE_TEST_SUITE_P(Cases, StartAppStartupDir,
                         testing::Values(StartupDirCase{"Null", nullptr, ""},
                                         StartupDirCase{"Empty", "", ""},
                                         StartupDirCase{"Absolute", "@\\work", "work"},
                                         StartupDirCase{"Relative", "work", "work"},
                                         StartupDirCase{"MixedSeparators", "work/./", "work"},
                                         StartupDirCase{"OtherDrive", "D:\\sub", "d/sub"},
                                         StartupDirCase{"OtherDriveRoot", "d:", "d"}),
                         [](const testing::TestParamInfo<StartupDirCase>& info) {
                           return info.param.name;
                         });

TEST_F(StartApp, ProbeReceivesItsArgumentsAndExactlyTheBlock) {
  std::string block = Block({"QUINTREL_PROBE_REPORT=" + report_.string(), "LIST=a,b"});
  // A descriptor without the close-on-exec flag survives exec unless the start closes it, so the
  // later check for exactly 0, 1 and 2 proves that the child's descriptors are cleaned up.
  int leaky = open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  PROGDETAILS details = Details(kProbe);
  details.progt.progc = PROG_PM;  // started detached, on the null device
  // The double quotes join "b c" into one argument and are dropped, while the backslash in
  // C:\X.EXE has to stay as it is. With the program's name in front, the probe sees four
  // arguments.
  details.pszParameters = const_cast<PSZ>("a \"b c\" C:\\X.EXE");
  details.pszEnvironment = block.data();
  HAPP happ = Start(details, SAF_INSTALLEDCMDLINE, "ignored");
  // Closed only after the start, so that the descriptor was open in the launcher when the child
  // was made, and before the first ASSERT, which could leave the test early.
  close(leaky);
  ASSERT_NE(happ, NULLHANDLE);
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  EXPECT_EQ(report.args, (std::vector<std::string>{kProbe, "a", "b c", "C:\\X.EXE"}));
  // Compared as a whole and in order: a variable inherited from the launcher would make the list
  // longer and fail the test.
  EXPECT_EQ(report.env,
            (std::vector<std::string>{"QUINTREL_PROBE_REPORT=" + report_.string(), "LIST=a,b"}));
  EXPECT_EQ(report.stdinTarget, "/dev/null");
  EXPECT_EQ(report.stdoutTarget, "/dev/null");
  EXPECT_EQ(report.stderrTarget, "/dev/null");
  // A session id equal to the process id means the probe leads a session of its own, apart from
  // the launcher's.
  EXPECT_EQ(report.sid, report.pid);
  EXPECT_EQ(report.fds, (std::vector<int>{0, 1, 2}));
}

// Both texts are given and the options are 0, so "installed" must not show up in the arguments.
// Single quotes group words as double ones do: 'one two' arrives as one argument.
TEST_F(StartApp, WithoutInstalledCommandLineTheParamsArgumentCounts) {
  PROGDETAILS details = Details(kProbe);
  details.pszParameters = const_cast<PSZ>("installed");
  ASSERT_NE(Start(details, 0, "given 'one two'"), NULLHANDLE);
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  EXPECT_EQ(report.args, (std::vector<std::string>{kProbe, "given", "one two"}));
}

TEST_F(StartApp, NoBlockGivesTheLaunchersEnvironment) {
  // Without a block the probe can learn the report's path only from the launcher's own
  // environment, so the variable has to be set in this process.
  setenv("QUINTREL_PROBE_REPORT", report_.c_str(), 1);
  setenv("QUINTREL_START_APP_MARK", "inherited", 1);
  PROGDETAILS details = Details(kProbe);
  details.pszEnvironment = nullptr;
  HAPP happ = Start(details, SAF_INSTALLEDCMDLINE);
  // Start has already waited for the report, so the variables are no longer needed; removing them
  // ahead of the ASSERTs keeps them out of later tests even when this one fails.
  unsetenv("QUINTREL_PROBE_REPORT");
  unsetenv("QUINTREL_START_APP_MARK");
  ASSERT_NE(happ, NULLHANDLE);
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  // The rest of the inherited environment depends on the machine, so only the mark is looked for.
  EXPECT_NE(std::find(report.env.begin(), report.env.end(), "QUINTREL_START_APP_MARK=inherited"),
            report.env.end());
}

// The field error holds the bare PMERR number; the test joins it with SEVERITY_ERROR before
// comparing it with WinGetLastError.
struct AppFailureCase {
  const char* name;
  const char* program;
  const char* parameters;
  const char* startupDir;
  USHORT error;
};

class StartAppFailures : public StartApp, public testing::WithParamInterface<AppFailureCase> {
 protected:
  void SetUp() override {
    StartApp::SetUp();
    // A newly written file has no execute bit, so noexec fails on its permissions although its
    // first line names an interpreter. The file text gets the bit and fails on its content
    // instead, which keeps the two error ids apart.
    std::ofstream(tmp_.path() / "noexec") << "#!/bin/sh\n";
    std::ofstream(tmp_.path() / "text") << "this is no program\n";
    fs::permissions(tmp_.path() / "text", fs::perms::owner_all);
  }
};

TEST_P(StartAppFailures, GiveZeroAndTheirErrorId) {
  PROGDETAILS details = Details(GetParam().program);
  details.pszParameters = const_cast<PSZ>(GetParam().parameters);
  details.pszStartupDir = const_cast<PSZ>(GetParam().startupDir);
  EXPECT_EQ(Start(details, SAF_INSTALLEDCMDLINE | SAF_STARTCHILDAPP), NULLHANDLE);
  EXPECT_EQ(WinGetLastError(hab_), MAKEERRORID(SEVERITY_ERROR, GetParam().error));
  // The probe writes its report as soon as it runs, so a missing file shows that the refusal came
  // before any program was started.
  EXPECT_FALSE(fs::exists(report_));
}

// The cases about the startup folder and the quotes name the real probe, so the program itself
// can't be the reason for the refusal. The relative names .\\text, .\\noexec and .\\work are found
// in the temporary folder, the current directory of C:.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartAppFailures,
    testing::Values(
        AppFailureCase{"EmptyProgram", "", nullptr, nullptr, PMERR_PROGRAM_NOT_FOUND},
        AppFailureCase{"MissingProgram", "C:\\NOWHERE\\X.EXE", nullptr, nullptr,
                       PMERR_PROGRAM_NOT_FOUND},
        AppFailureCase{"MissingName", "quintrel-no-such-program", nullptr, nullptr,
                       PMERR_PROGRAM_NOT_FOUND},
        AppFailureCase{"MissingStartupDir", QUINTREL_PROBE_PATH, nullptr, "nowhere",
                       PMERR_STARTUPDIR_NOT_FOUND},
        AppFailureCase{"StartupDirOnNoDrive", QUINTREL_PROBE_PATH, nullptr, "Q:\\",
                       PMERR_STARTUPDIR_NOT_FOUND},
        AppFailureCase{"StartupDirIsAFile", QUINTREL_PROBE_PATH, nullptr, "text",
                       PMERR_STARTUPDIR_NOT_FOUND},
        AppFailureCase{"UnclosedQuote", QUINTREL_PROBE_PATH, "'a", nullptr,
                       PMERR_INVALID_PARAMETERS},
        AppFailureCase{"NotAProgram", ".\\text", nullptr, nullptr, PMERR_INVALID_APPL},
        AppFailureCase{"NoExecuteBit", ".\\noexec", nullptr, nullptr, PMERR_PROGRAM_ACCESS_DENIED},
        AppFailureCase{"Directory", ".\\work", nullptr, nullptr, PMERR_PROGRAM_ACCESS_DENIED}),
    [](const testing::TestParamInfo<AppFailureCase>& info) { return info.param.name; });

TEST_F(StartApp, HandlesAreSmallNeverZeroAndReused) {
  PROGDETAILS details = AppSleeper();
  HAPP first = Start(details, SAF_INSTALLEDCMDLINE);
  // Kept now, because LastPid moves on to the second process after the next start.
  PID firstPid = LastPid();
  // The report of the first probe has to go before the next start, or Start could read it again
  // and note the old process number for the new application.
  fs::remove(report_);
  HAPP second = Start(details, SAF_INSTALLEDCMDLINE);
  fs::remove(report_);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  // Only handle 1 is given back here, while the second application still holds 2. The next start
  // must therefore get 1, the lowest free number, and not 3.
  EndAndWait(firstPid);
  EXPECT_EQ(Start(details, SAF_INSTALLEDCMDLINE), 1u);
}

struct PlacementCase {
  const char* name;
  HWND insertBehind;
  bool active;
};

class StartAppPlacement : public StartApp, public testing::WithParamInterface<PlacementCase> {};

TEST_P(StartAppPlacement, DecidesTheActiveWindowListEntry) {
  // The launcher's entry is active before the start, so the new entry can only become active if
  // the start asks for it. With an empty list the first entry would be the active one anyway, and
  // the Bottom case would prove nothing.
  HSWITCH ownEntry = AddOwnActiveEntry();
  PROGDETAILS details = AppSleeper();
  details.swpInitial.hwndInsertBehind = GetParam().insertBehind;
  ASSERT_NE(Start(details, SAF_INSTALLEDCMDLINE), NULLHANDLE);
  HSWITCH hsw = WinQuerySwitchHandle(NULLHANDLE, LastPid());
  ASSERT_NE(hsw, NULLHANDLE);
  // Without this flag the loop would pass without one check if the entry were not in the list.
  bool found = false;
  for (const auto& entry : platform::testing::WindowList()) {
    if (entry.handle != hsw) continue;
    found = true;
    EXPECT_EQ(entry.title, kProbe);
    EXPECT_EQ(entry.active, GetParam().active);
  }
  EXPECT_TRUE(found);
  EndAndWait(LastPid());
  EXPECT_EQ(WinQuerySwitchHandle(NULLHANDLE, LastPid()), NULLHANDLE);
  WinRemoveSwitchEntry(ownEntry);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartAppPlacement,
                         testing::Values(PlacementCase{"Top", HWND_TOP, true},
                                         PlacementCase{"Bottom", HWND_BOTTOM, false}),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                           return info.param.name;
                         });

// The setting goes into the probe's environment block and tells it how to end; code is what the
// notification must then carry.
struct NotifyCase {
  const char* name;
  const char* setting;
  LONG code;
};

class StartAppNotify : public StartApp, public testing::WithParamInterface<NotifyCase> {};

TEST_P(StartAppNotify, ChildApplicationEndIsPosted) {
  std::string block = Block({"QUINTREL_PROBE_REPORT=" + report_.string(), GetParam().setting});
  PROGDETAILS details = Details(kProbe);
  details.pszEnvironment = block.data();
  HAPP happ = Start(details, SAF_INSTALLEDCMDLINE | SAF_STARTCHILDAPP);
  ASSERT_NE(happ, NULLHANDLE);
  ASSERT_TRUE(WaitForNote()) << "no WM_APPTERMINATENOTIFY";
  std::vector<headless::EndNotes::Note> notes = Notes();
  // One end gives one note; a second one for the same application would fail here.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].hwnd, dialog_);
  EXPECT_EQ(notes[0].happ, happ);
  EXPECT_EQ(notes[0].code, GetParam().code);
}

// An exit code is passed on as it is. An end by a signal is reported as 128 plus the signal's
// number, so signal 9 gives 128 + 9 = 137.
INSTANTIATE_TEST_SUITE_P(Cases, StartAppNotify,
                         testing::Values(NotifyCase{"ExitZero", "QUINTREL_PROBE_EXIT=0", 0},
                                         NotifyCase{"ExitSeven", "QUINTREL_PROBE_EXIT=7", 7},
                                         NotifyCase{"Killed", "QUINTREL_PROBE_SIGNAL=9", 137}),
                         [](const testing::TestParamInfo<NotifyCase>& info) {
                           return info.param.name;
                         });

TEST_F(StartApp, WithoutChildOptionNothingIsPosted) {
  PROGDETAILS details = Details(kProbe);
  ASSERT_NE(Start(details, SAF_INSTALLEDCMDLINE), NULLHANDLE);
  // The entry disappears when the end has been handled, so this wait and the pump after it give a
  // wrongly posted note the time to arrive. Checking at once would pass while the probe was still
  // running.
  ASSERT_TRUE(WaitUntil([&] { return !HasSwitchEntry(LastPid()); }));
  platform::testing::PumpMessages();
  EXPECT_TRUE(Notes().empty());
}

TEST_F(StartApp, ChosenErrorStartsNothingAndIsRecorded) {
  platform::testing::SetNextAppStartError(MAKEERRORID(SEVERITY_ERROR, 0x1234));
  std::string parameters = "p q";
  PROGDETAILS details = Details(kProbe);
  details.pszParameters = parameters.data();
  details.pszStartupDir = const_cast<PSZ>("work");
  EXPECT_EQ(Start(details, SAF_INSTALLEDCMDLINE | SAF_STARTCHILDAPP), NULLHANDLE);
  EXPECT_EQ(WinGetLastError(hab_), MAKEERRORID(SEVERITY_ERROR, 0x1234));
  // Changes the caller's buffer after the start; the record must still read "p q", so it has to
  // hold its own copy of the text.
  parameters = "changed";
  auto record = platform::testing::LastAppStartRequest();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->executable, std::string(kProbe));
  EXPECT_EQ(record->parameters, "p q");
  EXPECT_EQ(record->startupDir, "work");
  // Texts that were null in the call are recorded as absent rather than as empty strings: the
  // record has no title, and Start passed no params.
  EXPECT_EQ(record->title, std::nullopt);
  EXPECT_EQ(record->params, std::nullopt);
  EXPECT_EQ(record->environment,
            std::vector<std::string>{"QUINTREL_PROBE_REPORT=" + report_.string()});
  EXPECT_EQ(record->options, static_cast<ULONG>(SAF_INSTALLEDCMDLINE | SAF_STARTCHILDAPP));
  EXPECT_EQ(record->notify, dialog_);
  EXPECT_EQ(record->details.swpInitial.hwndInsertBehind, HWND_BOTTOM);
  EXPECT_EQ(record->currentDrive, 3u);
  EXPECT_FALSE(fs::exists(report_));
  EXPECT_NE(Start(details, SAF_INSTALLEDCMDLINE), NULLHANDLE) << "the error applies once";
}

TEST_F(StartApp, DryRunApplicationEndsWhenTold) {
  platform::testing::SetStartDryRun(true);
  PROGDETAILS details = Details("C:\\NOWHERE\\X.EXE");
  // Calls WinStartApp directly, since Start would wait for a report that a dry run never writes.
  // The program doesn't exist, yet a handle is given, because a dry run doesn't look for it.
  HAPP happ =
      WinStartApp(dialog_, &details, nullptr, nullptr, SAF_INSTALLEDCMDLINE | SAF_STARTCHILDAPP);
  ASSERT_NE(happ, NULLHANDLE);
  EXPECT_TRUE(platform::testing::EndDryRunApp(happ, -1));
  ASSERT_TRUE(WaitForNote());
  EXPECT_EQ(Notes()[0].happ, happ);
  EXPECT_EQ(Notes()[0].code, -1);
  // The first call ended the application, so its handle no longer names a running one and the
  // second is refused.
  EXPECT_FALSE(platform::testing::EndDryRunApp(happ, 0));
}

TEST_F(StartApp, MissingDetailsAreRefused) {
  EXPECT_EQ(WinStartApp(dialog_, nullptr, nullptr, nullptr, 0), NULLHANDLE);
  EXPECT_EQ(WinGetLastError(hab_), MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_PARAMETERS));
}

}  // namespace
