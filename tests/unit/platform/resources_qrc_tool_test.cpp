// The resource compiler as the build runs it: a malformed script stops it
// with "file:line: message" and a non-zero exit, and leaves no output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"

// POSIX leaves it to the program to declare this. It is passed on so that the compiler runs in the
// test's own environment.
extern char** environ;

namespace {

using test_support::TempFolder;

struct RunResult {
  // A real exit status lies between 0 and 255, so -1 can stand for a child that never started or
  // did not exit normally.
  int exitCode = -1;
  std::string errors;
};

// Waits at most `seconds` for the child; kills it when it takes longer.
int WaitBounded(pid_t pid, int seconds) {
  // The descriptor becomes readable when the child ends, which lets poll wait with a time limit
  // and still leaves the exit status for waitpid.
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd ready{pidfd, POLLIN, 0};
    // Zero means that time ran out and a negative result that poll failed; either way the child is
    // killed. It has not been reaped yet, so its pid cannot belong to another process.
    if (poll(&ready, 1, seconds * 1000) <= 0) kill(pid, SIGKILL);
    close(pidfd);
  }
  int status = 0;
  // Runs after a kill as well, so that no zombie is left behind.
  if (waitpid(pid, &status, 0) != pid) return -1;
  // Death by a signal gives -1, so a crash or a timeout can never pass for the exit codes 1 and 2
  // that the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the compiler with `args`, its diagnostics going to a file.
RunResult RunCompiler(const TempFolder& folder, std::vector<std::string> args) {
  std::string errorsPath = folder.PathOf("stderr.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child opens the file as its standard error. With a file instead of a pipe it cannot block
  // on a full buffer while the parent only waits for it to end.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // args was taken by value, so putting the program's path in front as argv[0] does not touch the
  // caller's list.
  args.insert(args.begin(), QRC_PATH);
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must not be changed or moved until the
  // spawn is done. The null pointer added below ends the list.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  RunResult result;
  int error = posix_spawn(&pid, QRC_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    ADD_FAILURE() << "cannot start the compiler: " << error;
    // exitCode is still -1 here, so the caller's own check fails too.
    return result;
  }
  result.exitCode = WaitBounded(pid, 30);
  // Read only after the child has ended, when its messages are complete.
  std::ifstream in(errorsPath);
  std::ostringstream text;
  text << in.rdbuf();
  result.errors = text.str();
  return result;
}

// ID_BAD names something unknown, but that counts as a fault only when a script uses it: the good
// script below includes this header and compiles without a message.
constexpr const char* kHeader = "#define ID_GOOD 5\n#define ID_BAD WS_NOSUCH\n";

struct BadScript {
  const char* name;
  const char* text;
  const char* file;  // where the fault is: "script.rc" or "ids.h"
  // Counted from 1, in the file named above.
  int line;
  const char* message;  // a part of the message
};

const BadScript kBadScripts[] = {
    {"UnknownStyleName",
     "DLGTEMPLATE 1\nBEGIN\n DIALOG \"t\", 1, 0, 0, 9, 9\n BEGIN\n"
     "  CONTROL \"a\", 2, 0, 0, 1, 1, WC_BUTTON, WS_VISIBLE | WS_NOSUCH\n END\nEND\n",
     "script.rc", 5, "unknown name 'WS_NOSUCH'"},
    {"MissingComma",
     "DLGTEMPLATE 1\nBEGIN\n DIALOG \"t\", 1, 0, 0, 9, 9\n BEGIN\n"
     "  CONTROL \"a\", 2, 0, 0, 1, 1, WC_BUTTON, 0\n"
     "  CONTROL \"b\" 3, 0, 0, 1, 1, WC_BUTTON, 0\n END\nEND\n",
     "script.rc", 6, "expected ','"},
    {"UnterminatedString", "DLGTEMPLATE 1\nBEGIN\n DIALOG \"t, 1, 0, 0, 9, 9\n BEGIN\n END\nEND\n",
     "script.rc", 3, "unterminated string"},
    {"MissingEndOfDialog",
     "DLGTEMPLATE 1\nBEGIN\n DIALOG \"t\", 1, 0, 0, 9, 9\n BEGIN\n"
     "  CONTROL \"a\", 2, 0, 0, 1, 1, WC_BUTTON, 0\nEND\n",
     "script.rc", 2, "BEGIN without a matching END"},
    {"MissingBegin", "\nDLGTEMPLATE 1\n", "script.rc", 2, "expected BEGIN"},
    {"NotAClass",
     "DLGTEMPLATE 1\nBEGIN\n DIALOG \"t\", 1, 0, 0, 9, 9\n BEGIN\n"
     "  CONTROL \"a\", 2, 0, 0, 1, 1, WS_VISIBLE, 0\n END\nEND\n",
     "script.rc", 5, "WC_ classes"},
    {"NumberTooLarge",
     "DLGTEMPLATE 1\nBEGIN\n DIALOG \"t\", 1, 0, 0, 9, 9,\n  0x100000000\n BEGIN\n END\nEND\n",
     "script.rc", 4, "does not fit in 32 bits"},
    {"IdOutOfRange", "DLGTEMPLATE 1\nBEGIN\n DIALOG \"t\", 70000, 0, 0, 9, 9\n BEGIN\n END\nEND\n",
     "script.rc", 3, "out of range"},
    {"CoordinateOutOfRange",
     "DLGTEMPLATE 1\nBEGIN\n DIALOG \"t\", 1, 0, 40000, 9, 9\n BEGIN\n END\nEND\n", "script.rc", 3,
     "out of range"},
    {"BadDigit", "DLGTEMPLATE 09\n", "script.rc", 1, "bad number '09'"},
    {"UnterminatedComment", "DLGTEMPLATE 1\n/* open\n\n", "script.rc", 2, "unterminated comment"},
    {"OpenConditional", "\n#ifdef RC_INVOKED\nDLGTEMPLATE 1\n", "script.rc", 2,
     "#ifdef without #endif"},
    {"StrayEndif", "#endif\n", "script.rc", 1, "#endif without #ifdef"},
    {"MissingInclude", "\n\n#include \"absent.h\"\n", "script.rc", 3, "cannot open"},
    {"FaultInIncludedHeader",
     "#include \"ids.h\"\nDLGTEMPLATE 1\nBEGIN\n DIALOG \"t\", ID_BAD, 0, 0, 9, 9\n BEGIN\n END\n"
     "END\n",
     "ids.h", 2, "unknown name 'WS_NOSUCH'"},
    {"DialogTwice",
     "#include \"ids.h\"\nDLGTEMPLATE 1 BEGIN DIALOG \"t\", 1, 0, 0, 9, 9 BEGIN END END\n"
     "DLGTEMPLATE ID_GOOD BEGIN DIALOG \"t\", 1, 0, 0, 9, 9 BEGIN END END\n"
     "DLGTEMPLATE 1 BEGIN DIALOG \"t\", 1, 0, 0, 9, 9 BEGIN END END\n",
     "script.rc", 4, "defined twice"},
    {"UnknownResource", "#include \"ids.h\"\nICON 1 \"x.ico\"\n", "script.rc", 2,
     "unknown resource statement 'ICON'"},
    {"UnknownControlStatement",
     "DLGTEMPLATE 1\nBEGIN\n DIALOG \"t\", 1, 0, 0, 9, 9\n BEGIN\n"
     "  PUSHBUTTON \"a\", 2, 0, 0, 1, 1\n END\nEND\n",
     "script.rc", 5, "unknown statement 'PUSHBUTTON'"},
    {"SelfReference", "#define A (B | 1)\n#define B A\nDLGTEMPLATE A\n", "script.rc", 2,
     "defined in terms of itself"},
    {"BadEscape", "DLGTEMPLATE 1\nBEGIN\n DIALOG \"a\\qb\", 1, 0, 0, 9, 9\n BEGIN\n END\nEND\n",
     "script.rc", 3, "unknown escape"},
    {"StrayCharacter", "DLGTEMPLATE 1 @\n", "script.rc", 1, "unexpected character '@'"},
    {"UnsupportedIf", "#if 1\n#endif\n", "script.rc", 1, "#if is not supported"},
    {"TrailingTokens",
     "DLGTEMPLATE 1\nBEGIN\n DIALOG \"t\", 1, 0, 0, 9, 9\n BEGIN\n END\nEND\nEND\n", "script.rc", 7,
     "expected a resource statement"},
};

void PrintTo(const BadScript& bad, std::ostream* out) { *out << bad.name; }

class CompilerRejects : public ::testing::TestWithParam<BadScript> {};

TEST_P(CompilerRejects, WithFileLineAndNoOutput) {
  const BadScript& bad = GetParam();
  TempFolder folder;
  // Written for every case, though only some of the scripts include it.
  folder.Write("ids.h", kHeader);
  std::string script = folder.Write("script.rc", bad.text);
  std::string output = folder.PathOf("out.cpp");
  // A stale output of an earlier run must not survive a failed one.
  folder.Write("out.cpp", "stale");

  RunResult run = RunCompiler(folder, {script, output});

  EXPECT_EQ(run.exitCode, 1) << run.errors;
  std::string where = folder.PathOf(bad.file) + ":" + std::to_string(bad.line) + ": ";
  // rfind with position 0 can match only at the very start, so this checks that the output begins
  // with the place.
  EXPECT_EQ(run.errors.rfind(where, 0), 0u) << "want " << where << "\ngot " << run.errors;
  EXPECT_NE(run.errors.find(bad.message), std::string::npos) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(output));
}

// GoogleTest builds the test names from these, so each name must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, CompilerRejects, ::testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompilerTool, WritesTheOutputOfAGoodScript) {
  TempFolder folder;
  folder.Write("ids.h", kHeader);
  std::string script = folder.Write(
      "script.rc",
      "#include \"ids.h\"\nDLGTEMPLATE ID_GOOD BEGIN DIALOG \"t\", 1, 0, 0, 9, 9 BEGIN END END\n");
  std::string output = folder.PathOf("out.cpp");
  folder.Write("out.cpp", "stale");

  RunResult run = RunCompiler(folder, {script, output});

  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // Success is silent: even the unused ID_BAD in the header must cause no warning.
  EXPECT_EQ(run.errors, "");
  std::ifstream in(output);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("platform::resources::kProgramResources = {kDialogs, 1}"),
            std::string::npos);
  // No temporary file may be left beside the finished output.
  EXPECT_FALSE(std::filesystem::exists(output + ".tmp"));
}

TEST(CompilerTool, RefusesBadCommandLines) {
  TempFolder folder;
  std::string script = folder.Write("script.rc", "");
  // No arguments, a script without an output, and the same path for both. A wrong command line
  // exits with 2, while a fault in a script exits with 1.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{script},
        std::vector<std::string>{script, script}}) {
    RunResult run = RunCompiler(folder, args);
    EXPECT_EQ(run.exitCode, 2) << run.errors;
    EXPECT_FALSE(run.errors.empty());
  }
  // The script was not overwritten by its own output.
  std::ifstream in(script);
  // The script was written empty, so reaching the end at once shows that nothing was put into it.
  EXPECT_EQ(in.peek(), std::ifstream::traits_type::eof());
}

TEST(CompilerTool, MissingScript) {
  TempFolder folder;
  std::string output = folder.PathOf("out.cpp");
  RunResult run = RunCompiler(folder, {folder.PathOf("absent.rc"), output});
  EXPECT_EQ(run.exitCode, 1);
  // There is no line to point to when the script itself cannot be opened, so only the file's name
  // is looked for.
  EXPECT_NE(run.errors.find("absent.rc"), std::string::npos) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace

// Scripts made to exhaust the compiler: each is refused with its place and
// exit 1, never by a crash or by running out of memory.
struct HostileScript {
  // Owned strings rather than pointers, because the texts are put together at run time.
  std::string name;
  std::string text;
  int line;
  std::string message;
};

std::vector<HostileScript> HostileScripts() {
  // Ends in a comma after the frame's size, so whatever is added next is read as the style
  // expression.
  const std::string dialog = "DLGTEMPLATE 1 BEGIN DIALOG \"t\", 1, 0, 0, 9, 9, ";
  const std::string end = " BEGIN END END\n";
  std::string chain;
  for (int i = 0; i < 1000; ++i)
    chain += "#define N" + std::to_string(i) + " N" + std::to_string(i + 1) + "\n";
  // The chain ends in a number, so it is finite and not defined in terms of itself; only its depth
  // can be refused.
  chain += "#define N1000 1\n";
  return {
      {"DeepParentheses",
       "\n" + dialog + std::string(30000, '(') + "1" + std::string(30000, ')') + end, 2,
       "nesting too deep"},
      {"DeepSigns", dialog + std::string(30000, '-') + "1" + end, 1, "nesting too deep"},
      // Refused at the definition where the chain passes the limit of 200.
      {"DeepNameChain", chain + dialog + "N0" + end, 200, "nesting too deep"},
      {"IncludeOfADevice", "\n#include \"/dev/zero\"\n", 2, "not a regular file"},
      {"IncludeOfAFolder", "#include \".\"\n", 1, "not a regular file"},
      {"IncludeOfAPipe", "#include \"pipe\"\n", 1, "not a regular file"},
      {"IncludeTooLarge", "\n\n#include \"large.h\"\n", 3, "larger than"},
  };
}

TEST(CompilerTool, RefusesScriptsMadeToExhaustIt) {
  for (const HostileScript& hostile : HostileScripts()) {
    SCOPED_TRACE(hostile.name);
    TempFolder folder;
    // Opening a pipe that nobody writes to would normally block. The time limit in WaitBounded
    // would then end the run with -1 instead of the expected 1.
    ASSERT_EQ(mkfifo(folder.PathOf("pipe").c_str(), 0600), 0);
    // 5 MiB of blanks hold nothing to object to but their size.
    folder.Write("large.h", std::string(5 * 1024 * 1024, ' '));
    std::string script = folder.Write("script.rc", hostile.text);

    RunResult run = RunCompiler(folder, {script, folder.PathOf("out.cpp")});

    // Only the first 200 characters are shown, since a message could quote a line of many
    // thousands.
    EXPECT_EQ(run.exitCode, 1) << run.errors.substr(0, 200);
    std::string where = script + ":" + std::to_string(hostile.line) + ": ";
    EXPECT_EQ(run.errors.rfind(where, 0), 0u) << "want " << where << "\ngot " << run.errors;
    EXPECT_NE(run.errors.find(hostile.message), std::string::npos) << run.errors;
  }
}

TEST(CompilerTool, FollowsADirectiveOverManyContinuedLines) {
  TempFolder folder;
  std::string script = "#define LONG \\\n";
  // Each round adds one continued line of four bytes, about 1.3 MB in all. Joined up, the
  // directive is simply LONG defined as 7.
  for (int i = 0; i < 320000; ++i) script += "  \\\n";
  script += "  7\nDLGTEMPLATE LONG BEGIN DIALOG \"t\", 1, 0, 0, 9, 9 BEGIN END END\n";
  std::string path = folder.Write("script.rc", script);

  // The 30 seconds that RunCompiler allows also bound the time for joining the lines; a run that
  // takes longer is killed and fails the check below.
  RunResult run = RunCompiler(folder, {path, folder.PathOf("out.cpp")});

  EXPECT_EQ(run.exitCode, 0) << run.errors;
}
