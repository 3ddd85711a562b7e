// What DosStartSession and WinStartApp make of their records: the one
// request the back end reads. Both decode the same types alike.
#include "shell/start_request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os2.h"
#include "start_records.h"
#include "testing/start_requests.h"

namespace {

using platform::shell::Presentation;

// One number serves as SessionType and as progc, so each row checks both services against the same
// expected presentation.
struct PresentationCase {
  const char* name;
  ULONG type;  // a session type and the program category of the same number
  Presentation presentation;
};

// A dry run records the requests and starts no process, so X.EXE need not exist. The reset on both
// sides keeps the records and the dry-run setting from leaking between tests.
class StartRequestPresentation : public testing::TestWithParam<PresentationCase> {
 protected:
  void SetUp() override {
    platform::testing::ResetStartRequests();
    platform::testing::SetStartDryRun(true);
  }
  void TearDown() override { platform::testing::ResetStartRequests(); }
};

TEST_P(StartRequestPresentation, IsTheSameThroughBothServices) {
  STARTDATA data = start_records::ChildSession("X.EXE");
  data.SessionType = static_cast<USHORT>(GetParam().type);
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(DosStartSession(&data, &id, &pid), NO_ERROR);
  PROGDETAILS details = start_records::Details("X.EXE");
  details.progt.progc = GetParam().type;
  ASSERT_NE(WinStartApp(NULLHANDLE, &details, nullptr, nullptr, SAF_INSTALLEDCMDLINE), NULLHANDLE);
  auto session = platform::testing::LastSessionStartRequest();
  auto app = platform::testing::LastAppStartRequest();
  // Both records are optional, so they are checked before they are read below.
  ASSERT_TRUE(session && app);
  EXPECT_EQ(session->normalised.presentation, GetParam().presentation);
  EXPECT_EQ(app->normalised.presentation, GetParam().presentation);
}

// The two PROG_31 values are program categories, but they go through DosStartSession as well and
// must be decoded there in the same way. The default type counts as detached, like PM.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartRequestPresentation,
    testing::Values(
        PresentationCase{"Default", SSF_TYPE_DEFAULT, Presentation::kDetached},
        PresentationCase{"Pm", SSF_TYPE_PM, Presentation::kDetached},
        PresentationCase{"Os2Window", SSF_TYPE_WINDOWABLEVIO, Presentation::kWindow},
        PresentationCase{"DosWindow", SSF_TYPE_WINDOWEDVDM, Presentation::kWindow},
        PresentationCase{"Os2FullScreen", SSF_TYPE_FULLSCREEN, Presentation::kFullScreen},
        PresentationCase{"DosFullScreen", SSF_TYPE_VDM, Presentation::kFullScreen},
        PresentationCase{"WindowsSeamless", PROG_31_STDSEAMLESSCOMMON, Presentation::kDetached},
        PresentationCase{"WindowsEnhanced", PROG_31_ENH, Presentation::kDetached}),
    [](const testing::TestParamInfo<PresentationCase>& info) { return info.param.name; });

// Derived only to share the dry-run SetUp and TearDown. Its tests are TEST_F and have no
// parameter, so they must not call GetParam.
class StartRequest : public StartRequestPresentation {};

TEST_F(StartRequest, DosStartSessionGivesTheSessionsTextsTitleAndQueue) {
  // Each variable ends with a zero byte and one more ends the block: "A=1", zero, zero is read as
  // the single entry "A=1". The bytes are appended one by one because a literal would be cut at
  // its first zero.
  std::string block = std::string("A=1") + '\0' + '\0';
  STARTDATA data = start_records::ChildSession("C:\\APP\\X.EXE");
  data.PgmInputs = reinterpret_cast<PBYTE>(const_cast<char*>("/p q"));
  data.Environment = reinterpret_cast<PBYTE>(block.data());
  data.TermQ = reinterpret_cast<PBYTE>(const_cast<char*>("\\QUEUES\\Q"));
  data.FgBg = SSF_FGBG_FORE;
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(DosStartSession(&data, &id, &pid), NO_ERROR);
  // Takes a copy of the request, so made has to be fetched again after the second start below.
  auto made = platform::testing::LastSessionStartRequest()->normalised;
  EXPECT_EQ(made.program, "C:\\APP\\X.EXE");
  EXPECT_EQ(made.parameters, "/p q");
  EXPECT_EQ(made.environment, std::vector<std::string>{"A=1"});
  EXPECT_EQ(made.startupDir, std::nullopt) << "the current directory";
  EXPECT_EQ(made.title, "C:\\APP\\X.EXE") << "no title of its own: the program";
  EXPECT_TRUE(made.foreground);
  EXPECT_EQ(made.terminationQueue, "\\QUEUES\\Q");
  EXPECT_EQ(made.notify, NULLHANDLE);

  // The same record is used again with TermQ still set. A missing queue in the second request
  // therefore comes from Related alone, not from an absent name.
  data.PgmTitle = const_cast<PSZ>("Mine");
  data.Related = SSF_RELATED_INDEPENDENT;
  data.FgBg = SSF_FGBG_BACK;
  ASSERT_EQ(DosStartSession(&data, &id, &pid), NO_ERROR);
  made = platform::testing::LastSessionStartRequest()->normalised;
  EXPECT_EQ(made.title, "Mine");
  EXPECT_FALSE(made.foreground);
  EXPECT_EQ(made.terminationQueue, std::nullopt) << "an independent session reports no end";
}

// The parameters field is the text expected in the request, not one passed in: each case passes
// both "installed" and "given", and only the options decide between them.
struct AppCase {
  const char* name;
  ULONG options;
  const char* parameters;  // that the request carries
  bool notified;
};

TEST_F(StartRequest, WinStartAppGivesTheParametersItsOptionsChoose) {
  const AppCase cases[] = {
      {"Installed", SAF_INSTALLEDCMDLINE, "installed", false},
      {"Given", 0, "given", false},
      {"InstalledChild", SAF_INSTALLEDCMDLINE | SAF_STARTCHILDAPP, "installed", true},
  };
  for (const AppCase& c : cases) {
    PROGDETAILS details = start_records::Details("prog");
    details.pszParameters = const_cast<PSZ>("installed");
    details.pszStartupDir = const_cast<PSZ>("D:\\WORK");
    details.pszTitle = const_cast<PSZ>("");
    details.swpInitial.hwndInsertBehind = HWND_TOP;
    // An invented window handle is enough, as no application ends in this test and the value is
    // only compared.
    HWND notify = 0x1234;
    // The window is passed in all three cases, yet only the one with SAF_STARTCHILDAPP may keep
    // it; the other two must give NULLHANDLE.
    ASSERT_NE(WinStartApp(notify, &details, "given", nullptr, c.options), NULLHANDLE) << c.name;
    // Read inside the loop, since the next start replaces the last request.
    auto made = platform::testing::LastAppStartRequest()->normalised;
    EXPECT_EQ(made.program, "prog") << c.name;
    EXPECT_EQ(made.parameters, c.parameters) << c.name;
    EXPECT_EQ(made.startupDir, "D:\\WORK") << c.name;
    EXPECT_EQ(made.title, "prog") << c.name << ": an empty title is none";
    // The foreground wish comes from HWND_TOP in hwndInsertBehind; WinStartApp has no field like
    // FgBg for it.
    EXPECT_TRUE(made.foreground) << c.name;
    EXPECT_EQ(made.notify, c.notified ? notify : NULLHANDLE) << c.name;
    EXPECT_EQ(made.terminationQueue, std::nullopt) << c.name;
  }
}

}  // namespace
