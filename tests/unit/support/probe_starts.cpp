// A fixture for tests that start the probe.
#include "probe_starts.h"

#include <signal.h>

#include "host/drives.h"
#include "start_records.h"
#include "testing/start_requests.h"

namespace sessions_probe {

// Prepares and clears up after tests that start the probe. SetUp makes the temporary folder the
// current directory of drive C: and builds the environment blocks, and TearDown ends the programs
// listed in started_ before it resets the start requests and the drives. A program counts as
// running while its window-list entry can be found by process id.
bool HasSwitchEntry(PID pid) { return WinQuerySwitchHandle(NULLHANDLE, pid) != NULLHANDLE; }

void ProbeStarts::SetUp() {
  platform::testing::ResetStartRequests();
  platform::host::ReloadDrives();
  ASSERT_EQ(DosSetCurrentDir(OnDriveC(tmp_.path()).c_str()), NO_ERROR);
  report_ = tmp_.path() / "report.txt";
  environment_ = Block({"QUINTREL_PROBE_REPORT=" + report_.string()});
  sleeperEnvironment_ =
      Block({"QUINTREL_PROBE_REPORT=" + report_.string(), "QUINTREL_PROBE_SLEEP_MS=60000"});
}

void ProbeStarts::TearDown() {
  EndStarted();
  platform::testing::ResetStartRequests();
  platform::host::ReloadDrives();
}

STARTDATA ProbeStarts::SessionSleeper() {
  return start_records::ChildSession(kProbe, sleeperEnvironment_.data());
}

PROGDETAILS ProbeStarts::AppSleeper() {
  return start_records::Details(kProbe, sleeperEnvironment_.data());
}

void ProbeStarts::EndAndWait(PID pid) {
  kill(static_cast<pid_t>(pid), SIGKILL);
  ASSERT_TRUE(WaitUntil([&] { return !HasSwitchEntry(pid); }));
}

void ProbeStarts::EndStarted() {
  for (PID pid : started_) {
    // The entry is checked first because the system may reuse the process id of a program that has
    // ended.
    if (HasSwitchEntry(pid)) kill(static_cast<pid_t>(pid), SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return !HasSwitchEntry(pid); }))
        << "the program of process " << pid << " never ended";
  }
  started_.clear();
}

}  // namespace sessions_probe
