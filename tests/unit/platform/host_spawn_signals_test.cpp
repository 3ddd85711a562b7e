// A started program gets every signal at its default and none blocked,
// whatever the launcher itself inherited: ignores from nohup (SIGHUP) or a
// shell's background job (SIGINT, SIGQUIT) do not reach a program that has
// a terminal of its own, nor does a blocked signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "host/spawn.h"
#include "temp_folder.h"

namespace {

// The standard signals (1 to 31), those the test ignores and blocks. The
// real-time ones above are not looked at: the C library's own two (32 and
// 33) stay ignored in every child its spawn makes, whatever is asked, and
// under an emulator they are other signals of the host.
constexpr uint64_t kStandard = (uint64_t{1} << 31) - 1;

// The standard signals of a mask as the kernel lists it (bit n-1 for
// signal n); all ones when there is none.
uint64_t ProgramSignals(const std::string& hex) {
  if (hex.empty()) return ~uint64_t{0};
  return std::stoull(hex, nullptr, 16) & kStandard;
}

// The value of `key=` in the probe's report, or "" when it has none.
std::string ReportValue(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

TEST(SpawnSignals, InheritedIgnoresAndBlocksDoNotReachTheProgram) {
  test_support::TempFolder tmp;
  std::string report = (tmp.path() / "report").string();

  const int ignored[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTOU};
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous[std::size(ignored)];
  for (size_t i = 0; i < std::size(ignored); ++i) sigaction(ignored[i], &ignore, &previous[i]);
  sigset_t blocked, previousMask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigaddset(&blocked, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);

  platform::host::SpawnRequest request;
  request.program = QUINTREL_PROBE_PATH;
  request.arguments = {"probe"};
  request.hasEnvironment = true;
  request.environment = {"QUINTREL_PROBE_REPORT=" + report};
  request.directory = tmp.path().string();
  platform::host::SpawnResult started = platform::host::SpawnProgram(request);

  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  for (size_t i = 0; i < std::size(ignored); ++i) sigaction(ignored[i], &previous[i], nullptr);

  ASSERT_EQ(started.error, 0u);
  int status = 0;
  ASSERT_EQ(waitpid(started.pid, &status, 0), started.pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(ProgramSignals(ReportValue(report, "sigign")), 0u) << ReportValue(report, "sigign");
  EXPECT_EQ(ProgramSignals(ReportValue(report, "sigblk")), 0u) << ReportValue(report, "sigblk");
}

}  // namespace
