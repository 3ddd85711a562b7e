// What a helper process and the test that started it agree on: the helper
// reports one line on a descriptor the test names in its environment, and
// runs until the test closes the helper's standard input (or kills it).
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace helper_report {

// Environment variable naming the descriptor on which a helper reports.
constexpr char kReportFdVariable[] = "QUEUES_TEST_REPORT_FD";
// Environment variable handing a helper the scope of its parent's queue
// names.
constexpr char kScopeVariable[] = "QUEUES_TEST_SCOPE";

// Sends the report line to the parent.
inline void SendReport(const std::string& line) {
  const char* fdText = std::getenv(kReportFdVariable);
  if (fdText == nullptr) return;
  std::string text = line + "\n";
  ssize_t written = write(std::atoi(fdText), text.data(), text.size());
  (void)written;
}

// Returns once the parent has closed standard input.
inline void WaitForParent() {
  for (;;) {
    char c;
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
  }
}

}  // namespace helper_report
