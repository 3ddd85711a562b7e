// DosStartSession with real processes: the probe program writes down what
// it received, and the tests compare it with the request.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/drives.h"
#include "os2.h"
#include "probe_starts.h"
#include "start_records.h"
#include "testing/call_log.h"
#include "testing/headless.h"
#include "testing/start_requests.h"

namespace {

using namespace sessions_probe;

using start_records::ChildSession;

// Starts probes in a temporary folder that is the current directory of
// drive C:, and ends whatever is still running at the end of each test.
class Sessions : public ProbeStarts {
 protected:
  // Passes the request on and notes the process id of a program that did start, so it can be ended
  // after the test. A failed start leaves pid as the caller set it (77 in some tests), and such a
  // value must not get into started_.
  APIRET Start(STARTDATA& data, ULONG& id, PID& pid) {
    APIRET rc = DosStartSession(&data, &id, &pid);
    // ERROR_SMG_START_IN_BACKGROUND is not NO_ERROR, yet the program runs, so its pid has to be
    // noted as well.
    if (rc == NO_ERROR || rc == ERROR_SMG_START_IN_BACKGROUND) started_.push_back(pid);
    return rc;
  }
};

struct InputsCase {
  const char* name;
  // Null and "" are separate cases, and both mean no arguments.
  const char* inputs;
  std::vector<std::string> arguments;  // after argv[0]
};

class SessionArguments : public Sessions, public testing::WithParamInterface<InputsCase> {};

TEST_P(SessionArguments, ProbeReceivesThemWithoutAShell) {
  STARTDATA data = ChildSession(kProbe);
  // PgmInputs is a pointer to writable bytes, hence the casts. A null pointer passes through them
  // unchanged, which is what the case None relies on.
  data.PgmInputs = reinterpret_cast<PBYTE>(const_cast<char*>(GetParam().inputs));
  data.Environment = reinterpret_cast<PBYTE>(environment_.data());
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(Start(data, id, pid), NO_ERROR);
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  // Argument zero is the probe's own path, so a case without arguments still expects one entry.
  std::vector<std::string> expected{kProbe};
  expected.insert(expected.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  EXPECT_EQ(report.args, expected);
}

// The C++ literals hide one level of backslashes. EscapedQuotes sends \"x\' y: a backslash before
// a quote makes the quote plain text, which leaves "x' and y. In BackslashPath the backslashes
// stand before letters and stay, so C:\APP\X.EXE arrives unchanged. In Quotes the final "" still
// counts as an argument, an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionArguments,
    testing::Values(InputsCase{"None", nullptr, {}}, InputsCase{"Empty", "", {}},
                    InputsCase{"Blanks", " a  b\tc ", {"a", "b", "c"}},
                    InputsCase{"Quotes", "\"a b\" 'c d' \"\"", {"a b", "c d", ""}},
                    InputsCase{"EscapedQuotes", "\\\"x\\' y", {"\"x'", "y"}},
                    InputsCase{"BackslashPath", "C:\\APP\\X.EXE /p", {"C:\\APP\\X.EXE", "/p"}},
                    InputsCase{"ShellCharactersStayText",
                               "$(touch pwned) ; `id` > out",
                               {"$(touch", "pwned)", ";", "`id`", ">", "out"}}),
    [](const testing::TestParamInfo<InputsCase>& info) { return info.param.name; });

// The environment is compared as a whole and in order, so one variable slipping in from the
// launcher, or a lost EMPTY=, fails the test.
TEST_F(Sessions, ProbeRunsInTheCurrentDirectoryWithExactlyTheBlock) {
  fs::create_directories(tmp_.path() / "work");
  ASSERT_EQ(DosSetCurrentDir("work"), NO_ERROR);
  // The request points into this string, so it has to live until the start has returned.
  std::string block =
      Block({"QUINTREL_PROBE_REPORT=" + report_.string(), "A=1", "LIST=a,b", "EMPTY="});
  STARTDATA data = ChildSession(kProbe);
  data.Environment = reinterpret_cast<PBYTE>(block.data());
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(Start(data, id, pid), NO_ERROR);
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  EXPECT_EQ(report.cwd, (tmp_.path() / "work").string());
  EXPECT_EQ(report.env, (std::vector<std::string>{"QUINTREL_PROBE_REPORT=" + report_.string(),
                                                  "A=1", "LIST=a,b", "EMPTY="}));
  // The pid handed to the caller must be that of the probe itself and not of some process in
  // between.
  EXPECT_EQ(report.pid, static_cast<long>(pid));
  EXPECT_GE(id, 1u);
}

// With no block in the request the child takes the launcher's variables, so the report path has to
// be set in this process too.
TEST_F(Sessions, NoBlockGivesTheLaunchersEnvironment) {
  setenv("QUINTREL_PROBE_REPORT", report_.c_str(), 1);
  setenv("QUINTREL_SESSIONS_MARK", "inherited", 1);
  STARTDATA data = ChildSession(kProbe);
  ULONG id = 0;
  PID pid = 0;
  APIRET rc = Start(data, id, pid);
  // Both variables are removed before the result is asserted, because a failed ASSERT leaves the
  // test at once and would leave them to later tests. The child must have its copy by the time the
  // start returns.
  unsetenv("QUINTREL_PROBE_REPORT");
  unsetenv("QUINTREL_SESSIONS_MARK");
  ASSERT_EQ(rc, NO_ERROR);
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  // The inherited environment holds whatever the test runner was given, so the test looks for its
  // mark instead of comparing the whole list.
  EXPECT_NE(std::find(report.env.begin(), report.env.end(), "QUINTREL_SESSIONS_MARK=inherited"),
            report.env.end());
}

TEST_F(Sessions, ProbeIsCutOffFromTheLaunchersTerminalAndDescriptors) {
  // Without O_CLOEXEC the descriptor would survive an exec, so the probe sees it unless the start
  // keeps it back.
  int leaky = open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  // Below 3 it would take the place of a standard stream, and the comparison with 0, 1, 2 further
  // down could not show a leak.
  ASSERT_GE(leaky, 3);
  STARTDATA data = ChildSession(kProbe);
  data.Environment = reinterpret_cast<PBYTE>(environment_.data());
  ULONG id = 0;
  PID pid = 0;
  APIRET rc = Start(data, id, pid);
  close(leaky);
  ASSERT_EQ(rc, NO_ERROR);
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  EXPECT_EQ(report.stdinTarget, "/dev/null");
  EXPECT_EQ(report.stdoutTarget, "/dev/null");
  EXPECT_EQ(report.stderrTarget, "/dev/null");
  // A process whose session id equals its own pid is a session leader, which is how it is parted
  // from the launcher's controlling terminal.
  EXPECT_EQ(report.sid, report.pid) << "the program leads a process session of its own";
  EXPECT_EQ(report.fds, (std::vector<int>{0, 1, 2}));
}

struct ProgramTextCase {
  const char* name;
  // A function and not a string, because the temporary folder is known only while the test runs
  // and DriveAndPath builds its text from it.
  std::string (*text)(const fs::path& tmp);
  bool bareName;  // argument zero is the name as typed, else the host path run
};

// Puts a copy of the probe under a name of its own into a folder on PATH, so that the same file
// can be reached by bare name, by relative path and by drive.
class SessionProgramText : public Sessions, public testing::WithParamInterface<ProgramTextCase> {
 protected:
  void SetUp() override {
    Sessions::SetUp();
    fs::create_directories(tmp_.path() / "bin");
    fs::copy_file(kProbe, tmp_.path() / "bin" / "qprobe");
    // Copied into a string before setenv, since a later change of the environment may invalidate
    // the pointer that getenv returned.
    savedPath_ = getenv("PATH") ? getenv("PATH") : "";
    // A relative entry comes first, so the search has to get past it to reach the folder that
    // holds qprobe.
    std::string path = "relative:" + (tmp_.path() / "bin").string() + ":" + savedPath_;
    setenv("PATH", path.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    Sessions::TearDown();
  }
  std::string savedPath_;
};

// The program finds itself by its own name: `view` is started as view,
// C:\\usr\\bin\\view as /usr/bin/view, never as the system's spelling.
TEST_P(SessionProgramText, IsFoundAndRunUnderItsHostName) {
  // Kept in a variable so that the pointer given to ChildSession stays valid through the start,
  // and because a bare name is compared with it afterwards.
  std::string text = GetParam().text(tmp_.path());
  STARTDATA data = ChildSession(text.c_str());
  data.Environment = reinterpret_cast<PBYTE>(environment_.data());
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(Start(data, id, pid), NO_ERROR) << text;
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  // The expected path is free of links and dots: bin\..\bin\qprobe has to arrive as the temporary
  // folder's bin/qprobe, just like the simpler spellings.
  std::string host = fs::weakly_canonical(tmp_.path() / "bin" / "qprobe").string();
  EXPECT_EQ(report.args, std::vector<std::string>{GetParam().bareName ? text : host});
}

// The bare name is looked up on PATH and stays argument zero as typed. The other texts hold a
// separator or a drive and are resolved to a host path; C:bin\qprobe has no backslash after the
// colon and so starts from the current directory of C:.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionProgramText,
    testing::Values(
        ProgramTextCase{"BareNameOnPath", [](const fs::path&) { return std::string("qprobe"); },
                        true},
        ProgramTextCase{"RelativeBackslash",
                        [](const fs::path&) { return std::string("bin\\qprobe"); }, false},
        ProgramTextCase{"RelativeSlash", [](const fs::path&) { return std::string("bin/qprobe"); },
                        false},
        ProgramTextCase{"DriveAndPath",
                        [](const fs::path& tmp) { return OnDriveC(tmp / "bin" / "qprobe"); },
                        false},
        ProgramTextCase{"DriveRelative",
                        [](const fs::path&) { return std::string("C:bin\\qprobe"); }, false},
        ProgramTextCase{
            "DotDot", [](const fs::path&) { return std::string("bin\\..\\bin\\qprobe"); }, false}),
    [](const testing::TestParamInfo<ProgramTextCase>& info) { return info.param.name; });

struct FailureCase {
  const char* name;
  const char* program;  // relative to the temporary folder, the current directory
  const char* inputs;
  APIRET rc;
};

// Prepares one file for each way a start can fail after something of that name was found: no
// execute bit, no program format, or a folder.
class SessionFailures : public Sessions, public testing::WithParamInterface<FailureCase> {
 protected:
  void SetUp() override {
    Sessions::SetUp();
    // A file made by ofstream gets no execute bit, so this valid script fails on its permissions
    // alone.
    std::ofstream(tmp_.path() / "noexec") << "#!/bin/sh\nexit 0\n";
    std::ofstream(tmp_.path() / "text") << "this is no program\n";
    // With the execute bit set, the permission check passes and the failure comes from the
    // contents, which are neither a binary nor a script with a #! line.
    fs::permissions(tmp_.path() / "text", fs::perms::owner_all);
    fs::create_directories(tmp_.path() / "folder");
    fs::create_directories(tmp_.path() / "path");
    std::ofstream(tmp_.path() / "path" / "qnoexec") << "#!/bin/sh\n";
    savedPath_ = getenv("PATH") ? getenv("PATH") : "";
    // PATH is replaced, not extended, so that no program of the host system can answer to a name
    // that a case expects to be missing or not executable.
    setenv("PATH", (tmp_.path() / "path").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    Sessions::TearDown();
  }
  std::string savedPath_;
};

TEST_P(SessionFailures, StartNothingAndSayWhy) {
  STARTDATA data = ChildSession(GetParam().program);
  data.PgmInputs = reinterpret_cast<PBYTE>(const_cast<char*>(GetParam().inputs));
  data.Environment = reinterpret_cast<PBYTE>(environment_.data());
  // 77 is a mark: a start that wrote to id or pid before failing would overwrite it.
  ULONG id = 77;
  PID pid = 77;
  EXPECT_EQ(Start(data, id, pid), GetParam().rc);
  EXPECT_EQ(id, 77u) << "ids are left alone by a failed start";
  EXPECT_EQ(pid, 77u);
}

// The error tells how far a start got. qnoexec is on PATH without an execute bit and gives access
// denied, not file not found. UnclosedQuote names the real probe, so its inputs alone can be at
// fault. win.com gets no special meaning: x.exe is not started in its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionFailures,
    testing::Values(
        FailureCase{"EmptyProgram", "", nullptr, ERROR_FILE_NOT_FOUND},
        FailureCase{"NullProgram", nullptr, nullptr, ERROR_FILE_NOT_FOUND},
        FailureCase{"MissingPath", "missing\\x.exe", nullptr, ERROR_FILE_NOT_FOUND},
        FailureCase{"MissingName", "quintrel-no-such-program", nullptr, ERROR_FILE_NOT_FOUND},
        FailureCase{"WinComIsJustAName", "win.com", "x.exe", ERROR_FILE_NOT_FOUND},
        FailureCase{"NoExecuteBit", ".\\noexec", nullptr, ERROR_ACCESS_DENIED},
        FailureCase{"NameFoundOnlyWithoutExecuteBit", "qnoexec", nullptr, ERROR_ACCESS_DENIED},
        FailureCase{"Directory", ".\\folder", nullptr, ERROR_ACCESS_DENIED},
        FailureCase{"NotAProgram", ".\\text", nullptr, ERROR_BAD_EXE_FORMAT},
        FailureCase{"UnclosedQuote", QUINTREL_PROBE_PATH, "\"a b", ERROR_INVALID_PARAMETER},
        FailureCase{"NoSuchDrive", "Q:\\probe", nullptr, ERROR_INVALID_DRIVE}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The folder is removed after it became current. The probe itself still exists, so the error must
// speak of the path and not of a missing file.
TEST_F(Sessions, VanishedWorkingDirectoryIsPathNotFound) {
  fs::create_directories(tmp_.path() / "gone");
  ASSERT_EQ(DosSetCurrentDir("gone"), NO_ERROR);
  fs::remove(tmp_.path() / "gone");
  STARTDATA data = ChildSession(kProbe);
  data.Environment = reinterpret_cast<PBYTE>(environment_.data());
  ULONG id = 0;
  PID pid = 0;
  EXPECT_EQ(Start(data, id, pid), ERROR_PATH_NOT_FOUND);
}

// Sleepers keep their ids taken. Ids 1 and 2 are given out, ending the first frees 1 while 2 stays
// in use, and the third start therefore gets 1 and not 3.
TEST_F(Sessions, IdsAreSmallAndTheSmallestFreeOneIsReused) {
  STARTDATA data = SessionSleeper();
  ULONG first = 0, second = 0, third = 0;
  PID firstPid = 0, secondPid = 0, thirdPid = 0;
  ASSERT_EQ(Start(data, first, firstPid), NO_ERROR);
  ASSERT_EQ(Start(data, second, secondPid), NO_ERROR);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  // Waiting matters here: a start made before the end has been noticed would find 1 still taken
  // and get 3.
  EndAndWait(firstPid);
  ASSERT_EQ(Start(data, third, thirdPid), NO_ERROR);
  EXPECT_EQ(third, 1u);
}

TEST_F(Sessions, WindowListEntryLivesAsLongAsTheSession) {
  STARTDATA data = SessionSleeper();
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(Start(data, id, pid), NO_ERROR);
  HSWITCH hsw = WinQuerySwitchHandle(NULLHANDLE, pid);
  ASSERT_NE(hsw, NULLHANDLE) << "the entry exists once the start has returned";
  SWCNTRL entry;
  memset(&entry, 0, sizeof entry);
  ASSERT_EQ(WinQuerySwitchEntry(hsw, &entry), 0u);
  EXPECT_EQ(entry.idProcess, pid);
  EXPECT_EQ(entry.idSession, id);
  EXPECT_EQ(entry.uchVisibility, static_cast<ULONG>(SWL_VISIBLE));
  EXPECT_EQ(entry.fbJump, static_cast<ULONG>(SWL_JUMPABLE));
  // The entry's title here is the probe's path, cut to MAXNAMEL + 3 bytes, which leaves room in
  // szSwtitle for the closing zero.
  EXPECT_STREQ(entry.szSwtitle, std::string(kProbe).substr(0, MAXNAMEL + 3).c_str());
  EndAndWait(pid);
}

struct ForegroundCase {
  const char* name;
  USHORT fgBg;
  bool active;
};

class SessionForeground : public Sessions, public testing::WithParamInterface<ForegroundCase> {};

TEST_P(SessionForeground, DecidesTheActiveWindowListEntry) {
  // An entry of the test's own is active beforehand, so a background start has something it could
  // wrongly displace.
  HSWITCH ownEntry = AddOwnActiveEntry();
  STARTDATA data = SessionSleeper();
  data.FgBg = GetParam().fgBg;
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(Start(data, id, pid), NO_ERROR);
  HSWITCH hsw = WinQuerySwitchHandle(NULLHANDLE, pid);
  // Stays false when the list holds no entry with this handle, so the Fore case also fails if the
  // entry is missing.
  bool active = false;
  for (const auto& entry : platform::testing::WindowList())
    if (entry.handle == hsw) active = entry.active;
  EXPECT_EQ(active, GetParam().active);
  EndAndWait(pid);
  // The entry belongs to the test process and does not go away with the session, so it is removed
  // by hand.
  WinRemoveSwitchEntry(ownEntry);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionForeground,
                         testing::Values(ForegroundCase{"Back", SSF_FGBG_BACK, false},
                                         ForegroundCase{"Fore", SSF_FGBG_FORE, true}),
                         [](const testing::TestParamInfo<ForegroundCase>& info) {
                           return info.param.name;
                         });

TEST_F(Sessions, LongTitleIsCutBetweenCharacters) {
  // The title field holds 63 bytes and a zero. The 62 x's fill bytes 1 to 62 and é takes 63 and
  // 64, so a plain cut at 63 would leave half a character. The whole é is dropped and 62 bytes
  // remain.
  std::string title = std::string(62, 'x') + "\xc3\xa9" + "tail";  // é straddles byte 63
  STARTDATA data = SessionSleeper();
  data.PgmTitle = title.data();
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(Start(data, id, pid), NO_ERROR);
  SWCNTRL entry;
  memset(&entry, 0, sizeof entry);
  ASSERT_EQ(WinQuerySwitchEntry(WinQuerySwitchHandle(NULLHANDLE, pid), &entry), 0u);
  EXPECT_EQ(std::string(entry.szSwtitle), std::string(62, 'x'));
}

// Termination elements of child sessions, read from a queue of the test.
class SessionEnds : public Sessions {
 protected:
  void SetUp() override {
    Sessions::SetUp();
    ASSERT_EQ(DosCreateQueue(&queue_, QUE_FIFO | QUE_CONVERT_ADDRESS, kQueue), NO_ERROR);
  }
  void TearDown() override {
    // The base class ends the programs first, so the queue is still open for the elements they
    // write as they end.
    Sessions::TearDown();
    DosCloseQueue(queue_);
  }

  // The next element, waited for without blocking the test for good.
  std::optional<std::pair<REQUESTDATA, std::vector<USHORT>>> NextElement() {
    // Stays empty if WaitUntil gives up, so callers check has_value() before they use the element.
    std::optional<std::pair<REQUESTDATA, std::vector<USHORT>>> element;
    WaitUntil([&] {
      REQUESTDATA request{};
      ULONG length = 0;
      PVOID data = nullptr;
      BYTE priority = 0;
      // With DCWW_NOWAIT an empty queue is reported as an error at once; returning false makes
      // WaitUntil try again.
      if (DosReadQueue(queue_, &request, &length, &data, 0, DCWW_NOWAIT, &priority, 0) != 0)
        return false;
      // The length is in bytes and the element is made of 16-bit words: 4 bytes give two words,
      // the session id and the result code.
      std::vector<USHORT> words(length / sizeof(USHORT));
      if (data != nullptr) memcpy(words.data(), data, words.size() * sizeof(USHORT));
      // The memory of an element belongs to whoever reads it, so it is freed here once its words
      // have been copied.
      if (data != nullptr) DosFreeMem(data);
      element.emplace(request, words);
      return true;
    });
    return element;
  }

  static constexpr const char* kQueue = "\\QUEUES\\SESSIONSTEST.QUE";
  HQUEUE queue_ = NULLHANDLE;
};

struct EndCase {
  const char* name;
  const char* setting;  // how the probe ends
  USHORT resultCode;
};

class SessionEndCodes : public SessionEnds, public testing::WithParamInterface<EndCase> {};

TEST_P(SessionEndCodes, ReachTheTerminationQueue) {
  // The second entry tells the probe how to end, by an exit code or by a signal.
  std::string block = Block({"QUINTREL_PROBE_REPORT=" + report_.string(), GetParam().setting});
  std::string queueName = kQueue;
  STARTDATA data = ChildSession(kProbe);
  data.Environment = reinterpret_cast<PBYTE>(block.data());
  data.TermQ = reinterpret_cast<PBYTE>(queueName.data());
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(Start(data, id, pid), NO_ERROR);
  // Overwritten in place at the same length, so a start that had kept the pointer would look for a
  // queue named zzz... and no element would arrive.
  queueName.assign(queueName.size(), 'z');  // the name was copied at the start
  auto element = NextElement();
  ASSERT_TRUE(element.has_value()) << "no termination element";
  EXPECT_EQ(element->first.ulData, 0u);
  EXPECT_EQ(element->second, (std::vector<USHORT>{static_cast<USHORT>(id), GetParam().resultCode}));
}

// Exit codes arrive as they are. An end by signal is reported as 128 plus the signal's number, as
// shells do: 9 gives 137 and 15 gives 143.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionEndCodes,
    testing::Values(EndCase{"ExitZero", "QUINTREL_PROBE_EXIT=0", 0},
                    EndCase{"ExitThree", "QUINTREL_PROBE_EXIT=3", 3},
                    EndCase{"Exit255", "QUINTREL_PROBE_EXIT=255", 255},
                    EndCase{"KilledBySignal", "QUINTREL_PROBE_SIGNAL=9", 128 + 9},
                    EndCase{"TerminatedBySignal", "QUINTREL_PROBE_SIGNAL=15", 128 + 15}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// TermQ names a real, open queue, so the relation alone decides that nothing is written.
TEST_F(SessionEnds, IndependentSessionWritesNoElement) {
  STARTDATA data = ChildSession(kProbe);
  data.Related = SSF_RELATED_INDEPENDENT;
  data.Environment = reinterpret_cast<PBYTE>(environment_.data());
  data.TermQ = reinterpret_cast<PBYTE>(const_cast<char*>(kQueue));
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(Start(data, id, pid), NO_ERROR);
  // The queue is read after the entry has gone, since an empty queue proves nothing while the
  // program is still running.
  ASSERT_TRUE(WaitUntil([&] { return !HasSwitchEntry(pid); }));
  REQUESTDATA request{};
  ULONG length = 0;
  PVOID element = nullptr;
  BYTE priority = 0;
  EXPECT_EQ(DosReadQueue(queue_, &request, &length, &element, 0, DCWW_NOWAIT, &priority, 0),
            static_cast<APIRET>(ERROR_QUE_EMPTY));
}

// Twenty short probes end in no fixed order and may overlap, and each must still leave one
// element.
TEST_F(SessionEnds, ManyEndingTogetherAreAllReported) {
  std::vector<ULONG> ids;
  for (int i = 0; i < 20; ++i) {
    STARTDATA data = ChildSession(kProbe);
    data.Environment = reinterpret_cast<PBYTE>(environment_.data());
    data.TermQ = reinterpret_cast<PBYTE>(const_cast<char*>(kQueue));
    ULONG id = 0;
    PID pid = 0;
    ASSERT_EQ(Start(data, id, pid), NO_ERROR);
    ids.push_back(id);
  }
  std::vector<ULONG> reported;
  for (size_t i = 0; i < ids.size(); ++i) {
    auto element = NextElement();
    ASSERT_TRUE(element.has_value()) << "only " << i << " ends reported";
    reported.push_back(element->second.at(0));
  }
  // Both lists are sorted because the order of the ends is open. They are not made into sets: a
  // probe that ends early frees its id for a later start, so an id such as 1 may occur twice and
  // must then be reported twice.
  std::sort(ids.begin(), ids.end());
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, ids);
}

TEST_F(Sessions, RequestIsRecordedAsReceived) {
  std::string title = "Title";
  std::string inputs = "a \"b c\"";
  std::string block = Block({"QUINTREL_PROBE_REPORT=" + report_.string(), "X=1"});
  char objectBuffer[100];
  STARTDATA data = ChildSession(kProbe);
  data.PgmTitle = title.data();
  data.PgmInputs = reinterpret_cast<PBYTE>(inputs.data());
  data.Environment = reinterpret_cast<PBYTE>(block.data());
  data.ObjectBuffer = objectBuffer;
  data.ObjectBuffLen = sizeof objectBuffer;
  // The root is chosen so that the recorded directory is known: it is kept without its leading
  // backslash, as an empty string.
  ASSERT_EQ(DosSetCurrentDir("\\"), NO_ERROR);
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(Start(data, id, pid), NO_ERROR);
  // The buffers are changed after the start to show that the record holds copies of the text and
  // not the caller's pointers.
  title = "changed";
  inputs = "changed";

  auto record = platform::testing::LastSessionStartRequest();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->pgmTitle, "Title");
  EXPECT_EQ(record->pgmName, std::string(kProbe));
  EXPECT_EQ(record->pgmInputs, "a \"b c\"");
  // A pointer left null is recorded as no value, which keeps it apart from an empty string.
  EXPECT_EQ(record->termQ, std::nullopt);
  EXPECT_EQ(record->iconFile, std::nullopt);
  EXPECT_EQ(record->environment,
            (std::vector<std::string>{"QUINTREL_PROBE_REPORT=" + report_.string(), "X=1"}));
  // For the object buffer the address itself is recorded, not its contents.
  EXPECT_EQ(record->data.ObjectBuffer, objectBuffer);
  EXPECT_EQ(record->data.ObjectBuffLen, 100u);
  EXPECT_EQ(record->data.Related, SSF_RELATED_CHILD);
  // Drives count from 1 for A:, so 3 is C:.
  EXPECT_EQ(record->currentDrive, 3u);
  EXPECT_EQ(record->currentDir, "");
}

TEST_F(Sessions, ChosenFailureStartsNothingOnce) {
  STARTDATA data = ChildSession(kProbe);
  data.Environment = reinterpret_cast<PBYTE>(environment_.data());
  ULONG id = 77;
  PID pid = 77;
  // The chosen result holds for the next start alone. The same request then runs for real, which
  // shows that the failure came from the setting and not from the data.
  platform::testing::SetNextSessionStartResult(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Start(data, id, pid), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(id, 77u);
  EXPECT_EQ(platform::testing::SessionStartRequests().size(), 1u) << "the request is recorded";
  ASSERT_EQ(Start(data, id, pid), NO_ERROR) << "the chosen result applies once";
  ProbeReport report;
  EXPECT_TRUE(WaitForReport(report_, report));
}

TEST_F(Sessions, StartInBackgroundStartsTheProgram) {
  STARTDATA data = ChildSession(kProbe);
  data.Environment = reinterpret_cast<PBYTE>(environment_.data());
  ULONG id = 0;
  PID pid = 0;
  platform::testing::SetNextSessionStartResult(ERROR_SMG_START_IN_BACKGROUND);
  // A result other than NO_ERROR that still fills in id and pid, unlike the failures, which leave
  // both alone.
  ASSERT_EQ(Start(data, id, pid), static_cast<APIRET>(ERROR_SMG_START_IN_BACKGROUND));
  EXPECT_GE(id, 1u);
  ProbeReport report;
  ASSERT_TRUE(WaitForReport(report_, report));
  EXPECT_EQ(report.pid, static_cast<long>(pid));
}

// No file is looked up in a dry run, so a program that does not exist can be started. The session
// gets an entry and an id, and it ends when EndDryRunSession is called.
TEST_F(SessionEnds, DryRunMakesUpASessionThatEndsWhenTold) {
  platform::testing::SetStartDryRun(true);
  STARTDATA data = ChildSession("C:\\NOWHERE\\X.EXE");
  data.TermQ = reinterpret_cast<PBYTE>(const_cast<char*>(kQueue));
  ULONG id = 0;
  PID pid = 0;
  // Called directly and not through Start, since the pid is made up and must not be among those
  // ended after the test.
  ASSERT_EQ(DosStartSession(&data, &id, &pid), NO_ERROR);
  // Made-up pids begin far above the largest that Linux gives out (4194304, or 0x400000), so they
  // cannot meet a real process.
  EXPECT_GE(pid, 0x40000000u);
  EXPECT_TRUE(HasSwitchEntry(pid));
  EXPECT_TRUE(platform::testing::EndDryRunSession(id, 0xFFFF));
  EXPECT_FALSE(HasSwitchEntry(pid));
  EXPECT_FALSE(platform::testing::EndDryRunSession(id, 0)) << "it ended already";
  auto element = NextElement();
  ASSERT_TRUE(element.has_value());
  // 0xFFFF shows that all 16 bits of the result code are passed on, beyond what a real exit status
  // can hold.
  EXPECT_EQ(element->second, (std::vector<USHORT>{static_cast<USHORT>(id), 0xFFFF}));
}

TEST_F(Sessions, CallLogShowsOnlyTheProgramsOwnCalls) {
  platform::testing::EnableCallLog(true);
  STARTDATA data = SessionSleeper();
  // A foreground start makes the platform activate the entry too, which gives one more inner call
  // that must stay out of the log.
  data.FgBg = SSF_FGBG_FORE;
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(Start(data, id, pid), NO_ERROR);
  kill(static_cast<pid_t>(pid), SIGKILL);
  // Kept in a variable and asserted later, so that the log is taken and switched off even when the
  // session did not end in time.
  bool ended = WaitUntil([&] { return !HasSwitchEntry(pid); });
  std::vector<std::string> names = platform::testing::TakeCallNames();
  platform::testing::EnableCallLog(false);
  ASSERT_TRUE(ended);
  // Looking for the entry while waiting makes calls of the test's own, and their number depends on
  // timing, so they are taken out before the comparison.
  names.erase(std::remove(names.begin(), names.end(), "WinQuerySwitchHandle"), names.end());
  EXPECT_EQ(names, std::vector<std::string>{"DosStartSession"})
      << "the entry that the platform adds, activates and removes is not the program's call";
}

TEST_F(Sessions, ResetForgetsDryRunSessionsAndFreesTheirIds) {
  platform::testing::SetStartDryRun(true);
  STARTDATA data = ChildSession("X.EXE");
  ULONG id = 0;
  PID pid = 0;
  ASSERT_EQ(DosStartSession(&data, &id, &pid), NO_ERROR);
  ASSERT_TRUE(HasSwitchEntry(pid));
  platform::testing::ResetStartRequests();
  EXPECT_FALSE(HasSwitchEntry(pid));
  EXPECT_FALSE(platform::testing::EndDryRunSession(id, 0));
  // Chosen again so that this start is a made-up one too, whatever the reset did to the setting.
  platform::testing::SetStartDryRun(true);
  ULONG again = 0;
  ASSERT_EQ(DosStartSession(&data, &again, &pid), NO_ERROR);
  // Getting the same id again shows that the reset freed it; were it still taken, the next free
  // number would be given.
  EXPECT_EQ(again, id);
}

// A plain TEST, since the call is refused before any program is involved and needs no probe or
// folder.
TEST(SessionsNull, MissingRecordIsRefused) {
  ULONG id = 0;
  PID pid = 0;
  EXPECT_EQ(DosStartSession(nullptr, &id, &pid), ERROR_INVALID_PARAMETER);
}

}  // namespace
