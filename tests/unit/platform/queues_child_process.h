// A helper program (beside the probe), started in a process of its own:
// it reads its instructions from its arguments, shares the parent's scope
// of queue names, sends one line of report to the parent, and runs until
// the parent closes its standard input or kills it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "../../probe/helper_report.h"

namespace queues_test {

using helper_report::kScopeVariable;

// The helper programs.
constexpr char kQueueHolder[] = QUINTREL_QUEUE_HOLDER_PATH;
constexpr char kThreadHolder[] = QUINTREL_THREAD_HOLDER_PATH;

// The scope in which this test process claims queue names.
std::string QueueScope();

class ChildProcess {
 public:
  // Runs the helper program `program` with `arguments`.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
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

}  // namespace queues_test
