// A fixture for tests that start the probe through DosStartSession or
// WinStartApp: a temporary folder that is the current directory of drive
// C:, the probe's report in it and the environment block that names the
// report, and the programs started, killed if need be and waited for at the
// end of each test.
#pragma once

#include <gtest/gtest.h>
#include <os2.h>

#include <string>
#include <vector>

#include "sessions_probe.h"

namespace sessions_probe {

// True while the program of process `pid` has its window-list entry: from
// its start until its end has been reported.
bool HasSwitchEntry(PID pid);

class ProbeStarts : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A probe that reports and then sleeps until it is killed.
  STARTDATA SessionSleeper();
  PROGDETAILS AppSleeper();

  // Kills the program of process `pid` and waits until its end is reported.
  void EndAndWait(PID pid);
  // Kills every started program that still runs and waits until each has
  // ended; fails the test for one that never does.
  void EndStarted();
  PID LastPid() const { return started_.empty() ? 0 : started_.back(); }

  TempFolder tmp_{"quintrel-sessions"};
  fs::path report_;
  std::string environment_;  // names the report
  std::string sleeperEnvironment_;
  std::vector<PID> started_;  // the tests add what they start
};

}  // namespace sessions_probe
