// A copy of this test program, started to run one helper test in a process
// of its own: the helper reads its instructions from the environment, sends
// one line of report to the parent, and runs until the parent closes its
// standard input or kills it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace queues_test {

// Environment variable naming the descriptor on which a helper reports.
constexpr char kReportFdVariable[] = "QUEUES_TEST_REPORT_FD";
// Environment variable handing a helper the scope of its parent's queue
// names.
constexpr char kScopeVariable[] = "QUEUES_TEST_SCOPE";

// The scope in which this test process claims queue names.
std::string QueueScope();

class ChildProcess {
 public:
  // Runs the helper test `testName` ("Suite.DISABLED_Name") with the extra
  // environment entries `environment` ("NAME=value").
  ChildProcess(const std::string& testName, const std::vector<std::string>& environment);
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The helper's report line, or none if it sends none in good time.
  std::optional<std::string> ReadReport();
  // Lets the helper end by closing its standard input.
  void CloseInput();
  // Ends the child with SIGKILL and reaps it.
  void Kill();
  // The child's exit status once it has ended by itself, or none if it does
  // not end in good time (it is then killed).
  std::optional<int> WaitForExit();

 private:
  pid_t pid_ = -1;
  int reportFd_ = -1;
  int inputFd_ = -1;
};

// In a helper: sends the report line to the parent.
void SendReport(const std::string& line);
// In a helper: returns once the parent has closed standard input.
void WaitForParent();

}  // namespace queues_test
