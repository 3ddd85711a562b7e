// StartWithWinStartApp: the record as the shell received it, and the box
// of a failed start with the low half of the error id.
#include "launcher_fixture.h"
#include "start.h"

namespace launcher_test {
namespace {

using platform::display::Key;
using platform::testing::LastAppStartRequest;

// Calls StartWithWinStartApp directly and examines what arrives at the platform: the program
// details, the options and the window to notify. One test goes through the type indexes with both
// foreground choices, one follows the environment text into its block, and one makes the start
// fail and reads the message box while it is open. The dialog and the session come from the
// LauncherDialog fixture. Builds with and without QUINTREL_SILENT differ in the options passed and
// in how the anchor block is found.
class WinStart : public LauncherDialog {};

TEST_F(WinStart, RecordForEveryTypeIndexAndBothForegroundChoices) {
  // The position in this array is the type index the function receives, from 0 for PROG_PM to 6
  // for PROG_31_ENH, so its order must match the function's own mapping.
  const PROGCATEGORY categories[] = {
      PROG_PM,  PROG_WINDOWABLEVIO,        PROG_FULLSCREEN, PROG_WINDOWEDVDM,
      PROG_VDM, PROG_31_STDSEAMLESSCOMMON, PROG_31_ENH};
  for (SHORT index = 0; index < 7; ++index) {
    for (LONG fg : {0, 1}) {
      Texts t("C:\\APP\\X.EXE", "/p \"a b\"", "D:\\WORK", "");
      EXPECT_NE(StartWithWinStartApp(t.program, t.params, t.dir, t.env, index, fg, dlg_), 0u);
      auto req = LastAppStartRequest();
      ASSERT_TRUE(req.has_value());
      const PROGDETAILS& pd = req->details;
      EXPECT_EQ(pd.Length, kProgDetailsLength);
      EXPECT_EQ(pd.progt.progc, categories[index]) << index;
      EXPECT_EQ(pd.progt.fbVisible, static_cast<ULONG>(SHE_VISIBLE));
      EXPECT_EQ(pd.pszTitle, nullptr);
      EXPECT_EQ(pd.pszExecutable, t.program) << "the program as typed, never wrapped";
      EXPECT_EQ(pd.pszParameters, t.params);
      EXPECT_EQ(pd.pszStartupDir, t.dir);
      EXPECT_EQ(pd.pszIcon, nullptr);
      // The environment text was empty, and that must give a null pointer, not an empty block.
      EXPECT_EQ(pd.pszEnvironment, nullptr);
      EXPECT_EQ(pd.swpInitial.hwndInsertBehind, fg ? HWND_TOP : HWND_BOTTOM);
      EXPECT_EQ(pd.swpInitial.fl, 0u);
      // The OR of the four fields is zero only when each of them is zero.
      EXPECT_EQ(pd.swpInitial.cx | pd.swpInitial.cy | pd.swpInitial.x | pd.swpInitial.y, 0);
      EXPECT_EQ(pd.swpInitial.hwnd, NULLHANDLE);
      EXPECT_EQ(pd.swpInitial.ulReserved1 | pd.swpInitial.ulReserved2, 0u);
      EXPECT_EQ(req->params, std::nullopt);
      EXPECT_EQ(req->reserved, nullptr);
      EXPECT_EQ(req->notify, dlg_);
#ifndef QUINTREL_SILENT
      // The two builds differ in a single bit: 3 is 1 plus 2, and the silent build leaves out the
      // 2.
      EXPECT_EQ(req->options, 3u);
#else
      EXPECT_EQ(req->options, 1u);
#endif
    }
  }
}

TEST_F(WinStart, EnvironmentTextBecomesTheBlock) {
  // The comma outside the quotes separates two strings; the one inside belongs to the value, and
  // the quotes themselves are dropped. The result is X=1 and Y=a,b.
  Texts t("prog", "", "", "X=1,\"Y=a,b\"");
  StartWithWinStartApp(t.program, t.params, t.dir, t.env, 0, 0, dlg_);
  auto req = LastAppStartRequest();
  EXPECT_NE(req->details.pszEnvironment, nullptr);
  EXPECT_EQ(req->environment, (std::vector<std::string>{"X=1", "Y=a,b"}));
}

struct ErrorCase {
  ERRORID error;
  const char* text;
};

TEST_F(WinStart, FailedStartShowsTheLowHalfOfTheErrorInHexadecimal) {
  // MAKEERRORID puts the severity in the high half, which must not show in the text. The digits
  // are lower case without leading zeros, so 0x0002 reads as 2, and an error id of 0 still brings
  // up a box.
  const ErrorCase cases[] = {
      {MAKEERRORID(SEVERITY_ERROR, 0x1234), "Program failed error 1234"},
      {MAKEERRORID(SEVERITY_SEVERE, 0xabcd), "Program failed error abcd"},
      {MAKEERRORID(SEVERITY_WARNING, 0x0002), "Program failed error 2"},
      {0, "Program failed error 0"},
  };
#ifdef QUINTREL_SILENT
  // This build must not call WinQueryAnchorBlock, yet WinGetLastError is expected to get the
  // session's anchor block, so the test supplies it here.
  habMain = session_.hab;
#endif
  for (const ErrorCase& c : cases) {
    platform::testing::SetNextAppStartError(c.error);
    std::vector<platform::testing::MessageBoxInfo> boxes;
    // Queued before the start because the message box holds the call until it is dismissed; the
    // script copies the box's details and then presses Enter.
    platform::testing::Script([&] {
      boxes = platform::testing::OpenMessageBoxes();
      platform::testing::PressKey(Key::Enter);
    });
    // Empties the log, so that the calls found below belong to this case alone.
    platform::testing::TakeCallLog();
    Texts t("prog", "", "", "");
    EXPECT_EQ(StartWithWinStartApp(t.program, t.params, t.dir, t.env, 0, 0, dlg_), 0u);
    ASSERT_EQ(boxes.size(), 1u) << c.text;
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].style, 0x47u);
    auto log = platform::testing::TakeCallLog();
    int get = IndexOf(log, "WinGetLastError");
    ASSERT_GE(get, 0);
    EXPECT_EQ(log[get].args.at(0), std::to_string(session_.hab));
#ifndef QUINTREL_SILENT
    EXPECT_TRUE(Called(log, "WinQueryAnchorBlock"));
#else
    EXPECT_FALSE(Called(log, "WinQueryAnchorBlock"));
#endif
  }
}

}  // namespace
}  // namespace launcher_test
