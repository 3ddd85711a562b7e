// StartWithDosStartSession: the record as the platform received it, the
// startup directory on mapped drives, and failures.
#include <stdlib.h>

#include <fstream>

#include "heap_seam_control.h"
#include "host/drives.h"
#include "launcher_fixture.h"
#include "sessions_probe.h"
#include "start.h"

namespace launcher_test {
namespace {

using platform::display::Key;
using platform::testing::LastSessionStartRequest;
using platform::testing::SessionStartRequests;
using sessions_probe::OnDriveC;
using sessions_probe::TempFolder;

// Drives StartWithDosStartSession in a headless session and checks what it asked the platform for.
// A test builds its texts, calls the starter, and then reads back the recorded start request, the
// call log, and the current drive and directories. The fixture maps D: onto a temporary folder and
// makes <tmp>\apps the current directory of C:, so a start that leaves the launcher elsewhere
// shows up. The log is drained just before a step whose calls are counted. Failure cases queue a
// script beforehand, because the starter does not return until its message box is closed.
char kQueue[] = "\\QUEUES\\QUINTREL.QUE";

// A headless session with drive D: mapped onto a temporary folder that
// holds WORK, and drive C:'s current directory in <tmp>\apps.
class DosStart : public testing::Test {
 protected:
  // The folders and QUINTREL_DRIVES must exist before the drives are reloaded, and the reload must
  // come before any test uses D:. The call log is switched on last, so the directory change made
  // here never appears in it.
  void SetUp() override {
    namespace fs = std::filesystem;
    // The two folders named "work" tell the lookups apart: the relative text "work" must end in
    // apps\work, while the full path <tmp>\work must end in this folder's sibling.
    fs::create_directories(tmp_.path() / "apps" / "work");
    fs::create_directories(tmp_.path() / "work");
    // With the mapping below this folder is D:\WORK.
    fs::create_directories(tmp_.path() / "d" / "WORK");
    // The last argument replaces a value inherited from the environment, so the mapping does not
    // depend on the machine running the tests.
    setenv("QUINTREL_DRIVES", ("D=" + (tmp_.path() / "d").string()).c_str(), 1);
    platform::host::ReloadDrives();
    appsDir_ = OnDriveC(tmp_.path() / "apps");
    ASSERT_EQ(DosSetCurrentDir(appsDir_.c_str()), NO_ERROR);
    platform::testing::ResetStartRequests();
    platform::testing::SetStartDryRun(true);
    platform::testing::EnableCallLog(true);
  }
  // The variable is removed before the reload; the other way round, the mapping of D: would
  // outlive the test. The temporary folder still exists here, since members are destroyed after
  // TearDown.
  void TearDown() override {
    platform::testing::EnableCallLog(false);
    platform::testing::ResetStartRequests();
    unsetenv("QUINTREL_DRIVES");
    platform::host::ReloadDrives();
  }

  // Gives the directory as the platform reports it, without drive letter or leading backslash:
  // C:\tmp\x is "tmp\x" and a root is "". Drives count from 1 for A:, so C: is 3 and D: is 4. The
  // length goes in and out through cb, and a path that does not fit in 260 bytes fails the
  // expectation.
  static std::string CurrentDir(ULONG drive) {
    char buf[260] = {};
    ULONG cb = sizeof buf;
    EXPECT_EQ(DosQueryCurrentDir(drive, reinterpret_cast<PBYTE>(buf), &cb), NO_ERROR);
    return buf;
  }
  static ULONG CurrentDisk() {
    ULONG disk = 0, map = 0;
    DosQueryCurrentDisk(&disk, &map);
    return disk;
  }
  // The directory of appsDir_ as DosQueryCurrentDir gives it.
  std::string AppsQueried() const { return appsDir_.substr(3); }

  // Declared first, so the session is built before the temporary folder and destroyed after it.
  headless::Session session_;
  TempFolder tmp_;
  std::string appsDir_;
};

// One type index and the record it must lead to. From index 5 on, the session runs win.com and the
// program text moves to the front of the inputs.
struct RecordCase {
  SHORT index;
  USHORT sessionType;
  const char* pgmName;
  const char* pgmInputs;
};

// Makes 14 starts, seven type indexes with and without a termination queue, and checks the record
// field by field.
TEST_F(DosStart, RecordForEveryTypeIndex) {
  const RecordCase cases[] = {
      {0, SSF_TYPE_PM, "C:\\APP\\X.EXE", "/p"},
      {1, SSF_TYPE_WINDOWABLEVIO, "C:\\APP\\X.EXE", "/p"},
      {2, SSF_TYPE_FULLSCREEN, "C:\\APP\\X.EXE", "/p"},
      {3, SSF_TYPE_WINDOWEDVDM, "C:\\APP\\X.EXE", "/p"},
      {4, SSF_TYPE_VDM, "C:\\APP\\X.EXE", "/p"},
      {5, PROG_31_STDSEAMLESSCOMMON, "win.com", "C:\\APP\\X.EXE /p"},
      {6, SSF_TYPE_DEFAULT, "win.com", "C:\\APP\\X.EXE /p"},
  };
  for (const RecordCase& c : cases) {
    // The cast is needed because a bare nullptr has a type of its own, and the list could not be
    // deduced together with kQueue.
    for (PSZ termq : {kQueue, static_cast<PSZ>(nullptr)}) {
      // Emptied on every pass, so that the request read below cannot be one left from the pass
      // before.
      platform::testing::ResetStartRequests();
      platform::testing::SetStartDryRun(true);
      Texts t("C:\\APP\\X.EXE", "/p", "", "");
      EXPECT_NE(StartWithDosStartSession(t.program, t.params, t.dir, t.env, c.index, 0, termq), 0u);
      auto req = LastSessionStartRequest();
      ASSERT_TRUE(req.has_value()) << c.index;
      const STARTDATA& sd = req->data;
      EXPECT_EQ(sd.Length, kStartDataLength);
      EXPECT_EQ(sd.Related, SSF_RELATED_CHILD);
      EXPECT_EQ(sd.FgBg, SSF_FGBG_BACK);
      EXPECT_EQ(sd.TraceOpt, SSF_TRACEOPT_NONE);
      EXPECT_EQ(sd.PgmTitle, nullptr);
      EXPECT_EQ(req->pgmName, c.pgmName) << c.index;
      EXPECT_EQ(req->pgmInputs, c.pgmInputs) << c.index;
      if (termq) {
        EXPECT_EQ(req->termQ, "\\QUEUES\\QUINTREL.QUE");
      } else {
        EXPECT_EQ(sd.TermQ, nullptr);
      }
      EXPECT_EQ(sd.Environment, nullptr) << "an empty text passes no environment";
      EXPECT_EQ(sd.InheritOpt, SSF_INHERTOPT_PARENT);
      EXPECT_EQ(sd.SessionType, c.sessionType) << c.index;
      EXPECT_EQ(sd.IconFile, nullptr);
      EXPECT_EQ(sd.PgmHandle, 0u);
      EXPECT_EQ(sd.PgmControl, SSF_CONTROL_VISIBLE);
      EXPECT_EQ(sd.InitXPos + sd.InitYPos + sd.InitXSize + sd.InitYSize + sd.Reserved, 0);
      EXPECT_NE(sd.ObjectBuffer, nullptr);
      EXPECT_EQ(sd.ObjectBuffLen, 100u);
      // These compare addresses, not characters: indexes 0 to 4 must hand over the caller's own
      // buffers. Indexes 5 and 6 pass a joined text instead, so there the contents checked above
      // are what counts.
      if (c.index < 5) {
        EXPECT_EQ(sd.PgmName, t.program) << "the program text itself is passed";
        EXPECT_EQ(reinterpret_cast<char*>(sd.PgmInputs), t.params);
      }
      EXPECT_STREQ(t.program, "C:\\APP\\X.EXE") << "the starter leaves the texts alone";
      EXPECT_STREQ(t.params, "/p");
    }
  }
}

// The separating space is added even when nothing follows it: "prog" and "" become "prog " with a
// trailing space.
TEST_F(DosStart, WindowsFullScreenWithoutParametersJoinsProgramAndOneSpace) {
  Texts t("prog", "", "", "");
  StartWithDosStartSession(t.program, t.params, t.dir, t.env, 6, 0, nullptr);
  auto req = LastSessionStartRequest();
  ASSERT_TRUE(req.has_value());
  EXPECT_EQ(req->pgmName, "win.com");
  EXPECT_EQ(req->pgmInputs, "prog ");
  EXPECT_EQ(req->data.SessionType, SSF_TYPE_DEFAULT);
}

// Quotes keep a comma inside an item, so the first text gives three strings, not four. A lone
// comma is not the same as an empty text: it yields one empty item, so a block is passed, but a
// program reading it finds no strings.
TEST_F(DosStart, EnvironmentBlockFromTheText) {
  Texts t("prog", "", "", "A=1,\"B=x,y\",C=");
  StartWithDosStartSession(t.program, t.params, t.dir, t.env, 0, 0, nullptr);
  EXPECT_EQ(LastSessionStartRequest()->environment,
            (std::vector<std::string>{"A=1", "B=x,y", "C="}));
  Texts comma("prog", "", "", ",");
  StartWithDosStartSession(comma.program, comma.params, comma.dir, comma.env, 0, 0, nullptr);
  auto req = LastSessionStartRequest();
  EXPECT_NE(req->data.Environment, nullptr);
  EXPECT_EQ(req->environment, std::vector<std::string>{}) << "only empty strings";
}

// Expected drive and directory at the moment of the start, written as the platform reports them:
// drive 4 is D:, and the directory has no drive or leading backslash.
struct DirCase {
  const char* name;
  std::string startDir;  // <tmp> stands for the temporary folder on C:
  ULONG driveDuring;
  std::string dirDuring;
};

TEST_F(DosStart, StartupDirectoryIsUsedForTheStartAndTheLauncherGoesBack) {
  const std::string tmpC = OnDriveC(tmp_.path());  // C:\tmp\...
  // Drops the three characters "C:\".
  const std::string tmpQ = tmpC.substr(3);         // as DosQueryCurrentDir gives it
  const DirCase cases[] = {
      {"drive and absolute", "D:\\WORK", 4, "WORK"},
      {"same drive", tmpC + "\\work", 3, tmpQ + "\\work"},
      {"drive only, lower case", "d:", 4, ""},
      {"relative", "work", 3, tmpQ + "\\apps\\work"},
      {"empty", "", 3, tmpQ + "\\apps"},
      {"slashes", "D:/WORK", 4, "WORK"},
  };
  for (const DirCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every drive has its own current directory, and a path without a letter applies to the
    // current drive, hence the detour over D:. Without it the case "d:" would find D: still in
    // WORK from the first case, instead of in the root.
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
    ASSERT_EQ(DosSetCurrentDir("\\"), NO_ERROR);
    ASSERT_EQ(DosSetDefaultDisk(3), NO_ERROR);
    ASSERT_EQ(DosSetCurrentDir(appsDir_.c_str()), NO_ERROR);
    // Throws away the calls of the preparation above, whose two DosSetDefaultDisk calls would
    // spoil the count below.
    platform::testing::TakeCallLog();

    Texts t("prog", "", c.startDir.c_str(), "");
    EXPECT_NE(StartWithDosStartSession(t.program, t.params, t.dir, t.env, 0, 0, nullptr), 0u);

    auto req = LastSessionStartRequest();
    ASSERT_TRUE(req.has_value());
    EXPECT_EQ(req->currentDrive, c.driveDuring);
    EXPECT_EQ(req->currentDir, c.dirDuring);
    EXPECT_EQ(CurrentDisk(), 3u);
    EXPECT_EQ(CurrentDir(3), AppsQueried());
    auto names = NamesOf(platform::testing::TakeCallLog());
    EXPECT_NE(std::find(names.begin(), names.end(), "DosQueryCurrentDisk"), names.end());
    // A text with a drive letter costs two calls, one to go there and one to come back, even when
    // it names C: itself. "work" and "" cost just the one that comes back.
    EXPECT_EQ(std::count(names.begin(), names.end(), "DosSetDefaultDisk"),
              c.startDir.size() >= 2 && c.startDir[1] == ':' ? 2 : 1);
  }
  // D: keeps the directory that the start set.
  Texts t("prog", "", "D:\\WORK", "");
  StartWithDosStartSession(t.program, t.params, t.dir, t.env, 0, 0, nullptr);
  EXPECT_EQ(CurrentDir(4), "WORK");
}

// The platform reports the root as an empty string, so the path set back has to get its leading
// backslash added. The empty result expected here means that C: is in its root.
TEST_F(DosStart, RootOfTheDriveIsRestoredAsTheRoot) {
  ASSERT_EQ(DosSetCurrentDir("\\"), NO_ERROR);
  Texts t("prog", "", "D:\\WORK", "");
  StartWithDosStartSession(t.program, t.params, t.dir, t.env, 0, 0, nullptr);
  EXPECT_EQ(CurrentDisk(), 3u);
  EXPECT_EQ(CurrentDir(3), "");
}

// This return code is a warning: the session runs, though not in front. The starter must still
// give an id and try the switch, and must not show the failure box.
TEST_F(DosStart, StartInBackgroundCountsAsDoneAndSwitches) {
  platform::testing::SetNextSessionStartResult(ERROR_SMG_START_IN_BACKGROUND);
  Texts t(QUINTREL_PROBE_PATH, "", "", "");
  ULONG id = StartWithDosStartSession(t.program, t.params, t.dir, t.env, 0, 1, nullptr);
  EXPECT_NE(id, 0u);
  auto log = platform::testing::TakeCallLog();
  EXPECT_TRUE(Called(log, "WinQuerySwitchHandle"));
  EXPECT_TRUE(Called(log, "WinSwitchToProgram"));
  EXPECT_FALSE(Called(log, "WinMessageBox"));
}

// Of the values tried, 0 means no and both 1 and 42 mean yes, so the flag is tested for being
// nonzero, not for being 1.
TEST_F(DosStart, ForegroundYesSwitchesToTheNewProgramAndNoDoesNotAsk) {
  for (LONG fg : {0, 1, 42}) {
    Texts t("prog", "", "", "");
    platform::testing::TakeCallLog();
    EXPECT_NE(StartWithDosStartSession(t.program, t.params, t.dir, t.env, 1, fg, nullptr), 0u);
    auto log = platform::testing::TakeCallLog();
    EXPECT_EQ(Called(log, "WinQuerySwitchHandle"), fg != 0) << fg;
    EXPECT_EQ(Called(log, "WinSwitchToProgram"), fg != 0) << fg;
    EXPECT_FALSE(Called(log, "DosSleep")) << "the entry exists as soon as the session runs";
  }
}

// D: holds a directory of the same path as the launcher's own on C:, so a
// directory set back while D: is still the current drive would land on D:
// and leave C: where the start put it.
TEST_F(DosStart, TheDriveIsSetBackBeforeTheDirectory) {
  namespace fs = std::filesystem;
  fs::path apps = tmp_.path() / "apps";
  // relative_path drops the leading slash, because appending an absolute path would replace the
  // left side. For /tmp/x/apps this creates <tmp>/d/tmp/x/apps, which is D:\tmp\x\apps.
  fs::create_directories(tmp_.path() / "d" / apps.relative_path());
  platform::testing::TakeCallLog();
  Texts t("prog", "", "D:\\WORK", "");
  EXPECT_NE(StartWithDosStartSession(t.program, t.params, t.dir, t.env, 0, 0, nullptr), 0u);
  EXPECT_EQ(CurrentDisk(), 3u);
  EXPECT_EQ(CurrentDir(3), AppsQueried());
  EXPECT_EQ(CurrentDir(4), "WORK") << "D: keeps the startup directory";
  auto log = platform::testing::TakeCallLog();
  auto restore = CallsNamed(log, {"DosSetDefaultDisk", "DosSetCurrentDir"});
  // The first two calls go to D: and \WORK, the last two come back. The size is asserted because
  // the indexes below rely on it.
  ASSERT_EQ(restore.size(), 4u);
  EXPECT_EQ(restore[2], "DosSetDefaultDisk(3)");
  EXPECT_EQ(restore[3], "DosSetCurrentDir(\"\\" + AppsQueried() + "\")");
}

// A current directory too long for the starter's buffer cannot be read;
// nothing is set back in its place, so the launcher stays where it was.
TEST_F(DosStart, ACurrentDirectoryThatCannotBeReadIsNotSetBack) {
  namespace fs = std::filesystem;
  // Names are appended until the path has at least 300 characters.
  fs::path deep = tmp_.path();
  while (deep.string().size() < 300) deep /= "a-rather-long-folder-name";
  fs::create_directories(deep);
  std::string deepC = OnDriveC(deep);
  ASSERT_EQ(DosSetCurrentDir(deepC.c_str()), NO_ERROR);
  platform::testing::TakeCallLog();
  Texts t("prog", "", "D:\\WORK", "");
  EXPECT_NE(StartWithDosStartSession(t.program, t.params, t.dir, t.env, 0, 0, nullptr), 0u);
  EXPECT_EQ(CurrentDisk(), 3u);
  // The CurrentDir helper has room for 260 bytes, too few for this path, so the query is made here
  // with a larger buffer.
  char buf[400] = {};
  ULONG cb = sizeof buf;
  ASSERT_EQ(DosQueryCurrentDir(3, reinterpret_cast<PBYTE>(buf), &cb), NO_ERROR);
  EXPECT_EQ(std::string(buf), deepC.substr(3)) << "C: stays in its long directory";
  auto log = platform::testing::TakeCallLog();
  EXPECT_EQ(CallsNamed(log, {"DosSetCurrentDir"}),
            std::vector<std::string>{"DosSetCurrentDir(\"\\WORK\")"})
      << "only the startup directory is set";
}

// The starter asks the window list for the new program's entry, 300 ms
// apart, as long as it has none: it switches once the entry comes, and
// gives up after its tries when it never does.
struct WaitCase {
  const char* name;
  int entryAfterSleeps;  // -1: never
  long queries;
  long sleeps;
  bool switched;
};

TEST_F(DosStart, TheForegroundSwitchWaitsForTheEntryAndGivesUp) {
  for (const WaitCase& c :
       {WaitCase{"at once", 0, 1, 0, true}, WaitCase{"after two waits", 2, 3, 2, true},
        WaitCase{"never", -1, 7, 6, false}}) {
    SCOPED_TRACE(c.name);
    // Also true for -1, the entry that never comes.
    platform::testing::SetWindowListEntryDelayed(c.entryAfterSleeps != 0);
    int sleeps = 0;
    platform::testing::ObserveCalls([&](const platform::testing::CallRecord& call) {
      // Counts the sleeps and reveals the entry during the chosen one: with 2, queries one and two
      // miss and the third finds it. The count never equals -1, so that case waits in vain.
      if (call.name == "DosSleep" && ++sleeps == c.entryAfterSleeps)
        platform::testing::ShowDelayedEntries();
    });
    platform::testing::TakeCallLog();
    Texts t("prog", "", "", "");
    EXPECT_NE(StartWithDosStartSession(t.program, t.params, t.dir, t.env, 0, 1, nullptr), 0u);
    // Removed before the loop body ends, because the observer holds references to sleeps and c.
    platform::testing::ObserveCalls(nullptr);
    auto log = platform::testing::TakeCallLog();
    auto names = NamesOf(log);
    EXPECT_EQ(std::count(names.begin(), names.end(), "WinQuerySwitchHandle"), c.queries);
    EXPECT_EQ(CallsNamed(log, {"DosSleep"}),
              std::vector<std::string>(static_cast<size_t>(c.sleeps), "DosSleep(300)"));
    EXPECT_EQ(Called(log, "WinSwitchToProgram"), c.switched);
    // Giving up on the switch is no failure: the session was started, so the id is nonzero and no
    // box appears.
    EXPECT_FALSE(Called(log, "WinMessageBox"));
  }
}

// The code is shown in lower-case hex with at least four digits, and longer codes are not cut: 193
// becomes 0x00c1 and 0x12345 keeps its five digits.
struct FailureCase {
  APIRET rc;
  const char* text;
};

TEST_F(DosStart, FailedStartIsShownAfterTheLauncherIsBackInItsDirectory) {
  for (FailureCase c : {FailureCase{2, "Program failed error 0x0002"},
                        FailureCase{0x12345, "Program failed error 0x12345"},
                        FailureCase{193, "Program failed error 0x00c1"}}) {
    platform::testing::SetNextSessionStartResult(c.rc);
    std::vector<platform::testing::MessageBoxInfo> boxes;
    ULONG diskDuringBox = 0;
    std::string dirDuringBox;
    // Must be queued before the start. It runs while the box is open, and noting drive and
    // directory at that moment is what proves they were restored before the box, not after it.
    platform::testing::Script([&] {
      boxes = platform::testing::OpenMessageBoxes();
      diskDuringBox = CurrentDisk();
      dirDuringBox = CurrentDir(3);
      platform::testing::PressKey(Key::Enter);
    });
    platform::testing::TakeCallLog();
    Texts t("prog", "", "D:\\WORK", "");
    EXPECT_EQ(StartWithDosStartSession(t.program, t.params, t.dir, t.env, 0, 1, nullptr), 0u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].style, 0x47u);
    EXPECT_EQ(diskDuringBox, 3u);
    EXPECT_EQ(dirDuringBox, AppsQueried());
    auto log = platform::testing::TakeCallLog();
    EXPECT_FALSE(Called(log, "WinQuerySwitchHandle")) << "no switch after a failed start";
    EXPECT_TRUE(platform::testing::OpenMessageBoxes().empty());
  }
}

// A directory that cannot be entered gives code 3, and a drive that cannot be selected gives 15,
// shown as 0x000f.
struct UnsetDirCase {
  const char* name;
  std::string startDir;
  const char* text;
};

// A startup directory that cannot be set starts nothing: the program would
// otherwise run in the launcher's own directory.
TEST_F(DosStart, StartupDirectoryThatCannotBeSetStartsNothingAndIsShown) {
  namespace fs = std::filesystem;
  const std::string tmpC = OnDriveC(tmp_.path());
  { std::ofstream(tmp_.path() / "file.txt") << "x"; }
  // The last case joins a bad drive to a path that does exist on C:. A starter that ignored the
  // drive part would find that directory and start the program.
  const UnsetDirCase cases[] = {
      {"missing directory", tmpC + "\\nonexistent", "Program failed error 0x0003"},
      {"missing directory on another drive", "D:\\NOSUCH", "Program failed error 0x0003"},
      {"missing relative directory", "nosuch", "Program failed error 0x0003"},
      {"a file", tmpC + "\\file.txt", "Program failed error 0x0003"},
      {"drive that does not exist", "Q:\\", "Program failed error 0x000f"},
      {"drive only, not a letter", "1:", "Program failed error 0x000f"},
      {"not a letter", "1:\\" + appsDir_.substr(3), "Program failed error 0x000f"},
  };
  for (const UnsetDirCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Type 0 passes the texts directly and type 5 joins them first; both routes must stop at the
    // directory.
    for (SHORT type : {0, 5}) {
      // D: goes to its root, so that the last check can show it was left there. The directory of
      // C: is not set again: the run before must have kept it.
      ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
      ASSERT_EQ(DosSetCurrentDir("\\"), NO_ERROR);
      ASSERT_EQ(DosSetDefaultDisk(3), NO_ERROR);
      platform::testing::ResetStartRequests();
      platform::testing::SetStartDryRun(true);
      std::vector<platform::testing::MessageBoxInfo> boxes;
      platform::testing::Script([&] {
        boxes = platform::testing::OpenMessageBoxes();
        platform::testing::PressKey(Key::Enter);
      });
      Texts t("prog", "", c.startDir.c_str(), "");
      EXPECT_EQ(StartWithDosStartSession(t.program, t.params, t.dir, t.env, type, 1, nullptr), 0u);
      EXPECT_TRUE(SessionStartRequests().empty());
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.text);
      EXPECT_EQ(boxes[0].style, 0x47u);
      EXPECT_EQ(CurrentDisk(), 3u);
      EXPECT_EQ(CurrentDir(3), AppsQueried());
      EXPECT_EQ(CurrentDir(4), "");
    }
  }
}

// The joined text is allocated before the drive is even queried, so a failure there leaves nothing
// to undo. The caller gets 0 and no box is shown.
TEST_F(DosStart, JoinedTextThatCannotBeAllocatedStartsNothingAndChangesNothing) {
  Texts t("C:\\APP\\X.EXE", "/p", "D:\\WORK", "A=1");
  // Must match the starter's request exactly: both texts, one space and the NUL, here 12 + 2 + 2 =
  // 16 bytes. Index 5 is used because it joins the texts.
  FailNextAllocationOfSize(strlen(t.program) + strlen(t.params) + 2);
  EXPECT_EQ(StartWithDosStartSession(t.program, t.params, t.dir, t.env, 5, 1, nullptr), 0u);
  EXPECT_TRUE(SessionStartRequests().empty());
  auto log = platform::testing::TakeCallLog();
  EXPECT_FALSE(Called(log, "DosQueryCurrentDisk"));
  EXPECT_FALSE(Called(log, "DosSetDefaultDisk"));
  EXPECT_FALSE(Called(log, "WinMessageBox"));
  EXPECT_EQ(CurrentDisk(), 3u);
  EXPECT_EQ(CurrentDir(3), AppsQueried());
}

}  // namespace
}  // namespace launcher_test
