// Drives and current directories: mapped drives on temporary folders, the
// current drive and each drive's own current directory, and the host's
// working directory that must never move.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/drives.h"
#include "host/drives_config.h"
#include "os2.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets up drives over temporary folders and checks what the Dos calls for drives and directories,
// the path resolver and the parser of the drive setting make of them. The fixture writes the
// setting to the environment, has the drives reloaded and puts C: in a known folder, so tests
// start from the same place. The table tests then walk through a list of steps and look at where
// they end. The host's working directory is recorded before and compared after, because changing
// directory on a drive must not move it.
std::string HostCwd() {
  // Given a null buffer, glibc allocates the text itself, so it has to be freed here. A failure
  // gives an empty string, and freeing the null pointer is harmless.
  char* cwd = getcwd(nullptr, 0);
  std::string out = cwd ? cwd : "";
  free(cwd);
  return out;
}

// "\tmp\x\y" for the host folder "/tmp/x/y": its path on drive C:.
std::string OnDriveC(const fs::path& host) {
  std::string out = host.string();
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

// Gives the directory without drive letter or leading backslash, so a root reads as the empty
// text. Drive 0 stands for the current drive, 3 for C:. Callers that care about the return code
// pass rc.
std::string QueryDir(ULONG drive, APIRET* rc = nullptr) {
  // Zeroed so that a query which writes nothing still reads as an empty, terminated text.
  BYTE buffer[CCHMAXPATH] = {};
  ULONG size = sizeof buffer;
  APIRET result = DosQueryCurrentDir(drive, buffer, &size);
  if (rc) *rc = result;
  return reinterpret_cast<char*>(buffer);
}

ULONG QueryDisk() {
  ULONG drive = 0, map = 0;
  DosQueryCurrentDisk(&drive, &map);
  return drive;
}

// Temporary folders: <root>/c (reached through C:), <root>/d as D:, and
// <root>/e as E:, with WORK\SUB and a plain file on D:.
class Drives : public testing::Test {
 protected:
  void SetUp() override {
    // Taken before the first Dos call, so that TearDown compares with the untouched state.
    hostCwd_ = HostCwd();
    root_ = folder_.path();
    fs::create_directories(root_ / "c" / "apps");
    fs::create_directories(root_ / "c" / "work");
    fs::create_directories(root_ / "d" / "WORK" / "SUB");
    fs::create_directories(root_ / "e");
    std::ofstream(root_ / "d" / "plain.txt") << "x";
    std::string setting = "D=" + (root_ / "d").string() + ";E=" + (root_ / "e").string();
    // The setting must be in the environment before ReloadDrives runs, or D: and E: would not be
    // mapped. TearDown keeps the same order, removing the setting first, so that these drives do
    // not leak into later tests.
    setenv("QUINTREL_DRIVES", setting.c_str(), 1);
    platform::host::ReloadDrives();
    cApps_ = OnDriveC(root_ / "c" / "apps");
    // An absolute path with its drive letter, so it does not depend on where C: stood after the
    // reload. ASSERT stops a test whose starting place could not be reached.
    ASSERT_EQ(DosSetCurrentDir(("C:" + cApps_).c_str()), NO_ERROR);
  }
  void TearDown() override {
    unsetenv("QUINTREL_DRIVES");
    platform::host::ReloadDrives();
    EXPECT_EQ(HostCwd(), hostCwd_) << "the host working directory moved";
  }

  std::string Expand(std::string text) const {
    const std::string token = "@";
    // The texts around the token bring their own separators: with C:'s folder at \tmp\x\c,
    // "\@\apps" becomes "\tmp\x\c\apps", a path to set, and "@\apps" becomes "tmp\x\c\apps", the
    // form a query answers.
    std::string c = OnDriveC(root_ / "c").substr(1);  // without the leading backslash
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token))
      text.replace(at, token.size(), c);
    return text;
  }

  std::string hostCwd_;
  test_support::TempFolder folder_{"quintrel-drives"};
  fs::path root_;
  std::string cApps_;
};

// One call and the code it must return. The argument is text for both kinds of step, and a drive
// number is parsed from it only when the step runs.
struct Step {
  enum Op { kDisk, kDir } op;
  std::string arg;  // drive number for kDisk, path for kDir ("@" = C:'s test folder)
  APIRET rc;
};

// A list of steps and the place they must lead to. The steps share one fixture, so each starts
// from where the one before it ended, a refused one included.
struct DriveCase {
  const char* name;
  std::vector<Step> steps;
  ULONG drive;       // current drive afterwards
  std::string dir;   // its current directory
  ULONG otherDrive;  // another drive to look at, 0 for none
  std::string otherDir;
};

DriveCase Case(const char* name, std::vector<Step> steps, ULONG drive, std::string dir,
               ULONG otherDrive = 0, std::string otherDir = "") {
  return DriveCase{name, std::move(steps), drive, std::move(dir), otherDrive, std::move(otherDir)};
}

// Drives is already a testing::Test, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second Test base.
class DriveSteps : public Drives, public testing::WithParamInterface<DriveCase> {};

TEST_P(DriveSteps, LeaveTheExpectedPlace) {
  const DriveCase& c = GetParam();
  // A wrong return code does not end the loop, so the final place is still checked and shows what
  // the failed step did.
  for (const Step& step : c.steps) {
    APIRET rc = step.op == Step::kDisk ? DosSetDefaultDisk(std::stoul(step.arg))
                                       : DosSetCurrentDir(Expand(step.arg).c_str());
    EXPECT_EQ(rc, step.rc) << (step.op == Step::kDisk ? "DosSetDefaultDisk " : "DosSetCurrentDir ")
                           << Expand(step.arg);
  }
  EXPECT_EQ(QueryDisk(), c.drive);
  EXPECT_EQ(QueryDir(0), Expand(c.dir));
  // A second drive shows that directories are kept per drive. In DriveDWorkAndBack, D: goes to
  // \WORK, the current drive returns to C:, and D: must still answer WORK.
  if (c.otherDrive != 0) {
    EXPECT_EQ(QueryDir(c.otherDrive), Expand(c.otherDir));
  }
}

// Drives count from 1 for A:, so 4 is D:.
const Step kToDriveD{Step::kDisk, "4", NO_ERROR};

// In DotDotIsResolvedOnTheText, \NOPE\..\WORK succeeds although NOPE does not exist, because the
// ".." removes it before any folder is looked up. Among the numbers out of range, 4294967281 is
// -15 when read as a signed 32-bit number, which a check of the upper bound alone would let
// through.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriveSteps,
    testing::Values(
        Case("StartingPlace", {}, 3, "@\\apps"),
        Case("DriveDWorkAndBack",
             {kToDriveD,
              {Step::kDir, "\\WORK", NO_ERROR},
              {Step::kDisk, "3", NO_ERROR},
              {Step::kDir, "\\@\\apps", NO_ERROR}},
             3, "@\\apps", 4, "WORK"),
        Case("DriveLetterSetsThatDriveOnly", {{Step::kDir, "D:\\WORK", NO_ERROR}}, 3, "@\\apps", 4,
             "WORK"),
        Case("LowerCaseDriveLetter", {{Step::kDir, "d:\\WORK\\SUB", NO_ERROR}}, 3, "@\\apps", 4,
             "WORK\\SUB"),
        Case("CWorkAndBack",
             {{Step::kDir, "C:\\@\\work", NO_ERROR}, {Step::kDir, "\\@\\apps", NO_ERROR}}, 3,
             "@\\apps"),
        Case("DriveOnlyKeepsItsDirectory",
             {{Step::kDir, "D:\\WORK", NO_ERROR}, kToDriveD, {Step::kDir, "d:", NO_ERROR}}, 4,
             "WORK"),
        Case("NewDriveStartsAtItsRoot", {kToDriveD}, 4, "", 3, "@\\apps"),
        Case("RelativeFromTheCurrentDirectory",
             {kToDriveD, {Step::kDir, "WORK", NO_ERROR}, {Step::kDir, "SUB", NO_ERROR}}, 4,
             "WORK\\SUB"),
        Case("RelativeOnC", {{Step::kDir, "..\\work", NO_ERROR}}, 3, "@\\work"),
        Case("DotDotStopsAtTheRoot", {kToDriveD, {Step::kDir, "..\\..\\..\\WORK", NO_ERROR}}, 4,
             "WORK"),
        Case("DotDotAtTheRootStaysThere", {kToDriveD, {Step::kDir, "..", NO_ERROR}}, 4, ""),
        Case("DotComponents", {kToDriveD, {Step::kDir, "\\WORK\\.\\SUB\\..\\SUB\\.", NO_ERROR}}, 4,
             "WORK\\SUB"),
        Case("MixedSeparators", {kToDriveD, {Step::kDir, "D:/WORK\\SUB/", NO_ERROR}}, 4,
             "WORK\\SUB"),
        Case("BackToTheRoot",
             {kToDriveD, {Step::kDir, "\\WORK", NO_ERROR}, {Step::kDir, "\\", NO_ERROR}}, 4, ""),
        Case("DigitAsDriveIsRefused", {{Step::kDir, "1:\\X", ERROR_INVALID_DRIVE}}, 3, "@\\apps"),
        Case("UnmappedLetterIsRefused",
             {{Step::kDir, "Q:\\", ERROR_INVALID_DRIVE}, {Step::kDisk, "17", ERROR_INVALID_DRIVE}},
             3, "@\\apps"),
        Case("DriveNumbersOutOfRange",
             {{Step::kDisk, "0", ERROR_INVALID_DRIVE},
              {Step::kDisk, "1", ERROR_INVALID_DRIVE},
              {Step::kDisk, "27", ERROR_INVALID_DRIVE},
              {Step::kDisk, "4294967281", ERROR_INVALID_DRIVE}},
             3, "@\\apps"),
        Case("MappedDriveE", {{Step::kDisk, "5", NO_ERROR}}, 5, ""),
        Case("FileIsNoDirectory",
             {{Step::kDir, "D:\\WORK", NO_ERROR},
              {Step::kDir, "D:\\plain.txt", ERROR_PATH_NOT_FOUND}},
             3, "@\\apps", 4, "WORK"),
        Case("MissingDirectoryChangesNothing",
             {kToDriveD,
              {Step::kDir, "WORK", NO_ERROR},
              {Step::kDir, "NOPE", ERROR_PATH_NOT_FOUND},
              {Step::kDir, "\\NOPE\\SUB", ERROR_PATH_NOT_FOUND}},
             4, "WORK"),
        Case("DotDotIsResolvedOnTheText", {kToDriveD, {Step::kDir, "\\NOPE\\..\\WORK", NO_ERROR}},
             4, "WORK")),
    [](const testing::TestParamInfo<DriveCase>& info) { return info.param.name; });

TEST_F(Drives, DriveMapHasABitForEachDrive) {
  ULONG drive = 0, map = 0;
  ASSERT_EQ(DosQueryCurrentDisk(&drive, &map), NO_ERROR);
  EXPECT_EQ(drive, 3u);
  // Drive n has bit n-1: C:, D: and E: are 3, 4 and 5, which gives 4 + 8 + 16 = 28. Unmapped
  // letters leave their bits clear.
  EXPECT_EQ(map, (1u << 2) | (1u << 3) | (1u << 4));
}

TEST_F(Drives, QueryCurrentDirReportsTheSizeItNeeds) {
  std::string expected = cApps_.substr(1);
  // The size counts the terminating zero but not a leading backslash: a directory \tmp\x\c\apps is
  // answered as 12 characters and needs 13 bytes.
  ULONG needed = static_cast<ULONG>(expected.size() + 1);

  std::vector<BYTE> buffer(needed, 0xAA);
  // One byte short, the query must fail, replace the size by the one needed and write nothing. The
  // filler value makes a partial write visible. A caller can then repeat the call with the size it
  // was told.
  ULONG size = needed - 1;
  EXPECT_EQ(DosQueryCurrentDir(3, buffer.data(), &size), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, needed);
  EXPECT_EQ(buffer[0], 0xAA) << "a buffer that is too small is left alone";

  size = needed;
  EXPECT_EQ(DosQueryCurrentDir(3, buffer.data(), &size), NO_ERROR);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data())), expected);

  // D: is still at its root, so the answer is just the terminating zero and a single byte is
  // enough.
  ULONG rootSize = 1;
  BYTE root[1] = {0xAA};
  EXPECT_EQ(DosQueryCurrentDir(4, root, &rootSize), NO_ERROR);
  EXPECT_EQ(root[0], 0) << "the root is the empty text";
}

TEST_F(Drives, QueryCurrentDirOfAMissingDrive) {
  APIRET rc = NO_ERROR;
  // Drive 1 is A:, which the fixture does not map, and 27 lies past Z:.
  QueryDir(1, &rc);
  EXPECT_EQ(rc, ERROR_INVALID_DRIVE);
  QueryDir(27, &rc);
  EXPECT_EQ(rc, ERROR_INVALID_DRIVE);
}

TEST_F(Drives, StartsOnCInTheHostWorkingDirectory) {
  // A second reload forgets the directory SetUp chose for C:. The setting is still in the
  // environment, so D: remains mapped and starts at its root.
  platform::host::ReloadDrives();
  EXPECT_EQ(QueryDisk(), 3u);
  // The query leaves out the leading backslash, so it is put back before the comparison.
  EXPECT_EQ("\\" + QueryDir(3), OnDriveC(HostCwd()));
  EXPECT_EQ(QueryDir(4), "");
  EXPECT_EQ(platform::host::CurrentHostDirectory(), HostCwd());
}

TEST_F(Drives, ResolvesPathsToHostPaths) {
  std::string host;
  // The three paths take different starting points: D:WORK\SUB starts at D:'s own directory, here
  // its root, x.exe at the directory of the current drive, and a lone backslash at the root of C:,
  // which is the host's root. No x.exe was created, so resolving does not require the file to
  // exist.
  ASSERT_EQ(platform::host::ResolveDrivePath("D:WORK\\SUB", host), NO_ERROR);
  EXPECT_EQ(host, (root_ / "d" / "WORK" / "SUB").string());
  ASSERT_EQ(platform::host::ResolveDrivePath("x.exe", host), NO_ERROR);
  EXPECT_EQ(host, (root_ / "c" / "apps" / "x.exe").string());
  ASSERT_EQ(platform::host::ResolveDrivePath("\\", host), NO_ERROR);
  EXPECT_EQ(host, "/");
  EXPECT_EQ(platform::host::ResolveDrivePath("Z:\\x", host), ERROR_INVALID_DRIVE);
}

TEST_F(Drives, ADirectoryRemovedLaterIsStillCurrent) {
  ASSERT_EQ(DosSetCurrentDir("D:\\WORK\\SUB"), NO_ERROR);
  // The folder goes away behind the drive's back. The query must still give the directory as it
  // was set, and an absolute path must still lead out of it.
  fs::remove(root_ / "d" / "WORK" / "SUB");
  EXPECT_EQ(QueryDir(4), "WORK\\SUB");
  EXPECT_EQ(DosSetCurrentDir("D:\\WORK"), NO_ERROR);
}

struct SettingCase {
  const char* name;
  const char* setting;
  // Listed in ascending drive number, the order in which the test collects them. C: appears in
  // each row because it is mapped whatever the setting says.
  std::vector<std::pair<int, std::string>> drives;  // drive number, host root
};

class DriveSetting : public testing::TestWithParam<SettingCase> {};

TEST_P(DriveSetting, MapsTheLettersItNames) {
  platform::host::DriveRoots roots = platform::host::ParseDriveSetting(GetParam().setting);
  std::vector<std::pair<int, std::string>> found;
  // Index 0 is A:, so the drive number is the index plus one.
  for (int i = 0; i < 26; ++i) {
    if (!roots[i]) continue;
    std::string host;
    // A root is held as its path components, so the host path is put together again here. A root
    // without components is the host's own root and is written as "/".
    for (const std::string& part : *roots[i]) host += "/" + part;
    found.emplace_back(i + 1, host.empty() ? "/" : host);
  }
  EXPECT_EQ(found, GetParam().drives);
}

// In D=/srv//data/./x/../ the empty and "." parts fall away and ".." takes back x, leaving
// /srv/data. In the malformed row only F=/f has a single letter, an equals sign and an absolute
// folder, so it alone is added to C:.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriveSetting,
    testing::Values(
        SettingCase{"Empty", "", {{3, "/"}}},
        SettingCase{"TwoDrives", "D=/srv/data;E=/tmp", {{3, "/"}, {4, "/srv/data"}, {5, "/tmp"}}},
        SettingCase{"LowerCaseLetter", "d=/x", {{3, "/"}, {4, "/x"}}},
        SettingCase{
            "TrailingSeparatorsAndDots", "D=/srv//data/./x/../", {{3, "/"}, {4, "/srv/data"}}},
        SettingCase{"SpacesBelongToThePath", "D=/my data", {{3, "/"}, {4, "/my data"}}},
        SettingCase{"CStaysTheHostRoot", "C=/tmp", {{3, "/"}}},
        SettingCase{"RelativeFolderIgnored", "D=tmp;E=/e", {{3, "/"}, {5, "/e"}}},
        SettingCase{"MalformedEntriesIgnored", ";;D;1=/x;DE=/x;=/x;F=/f;", {{3, "/"}, {6, "/f"}}},
        SettingCase{"LaterEntryWins", "D=/a;D=/b", {{3, "/"}, {4, "/b"}}},
        SettingCase{"DriveAAndZ", "A=/a;Z=/z", {{1, "/a"}, {3, "/"}, {26, "/z"}}}),
    [](const testing::TestParamInfo<SettingCase>& info) { return info.param.name; });

}  // namespace
