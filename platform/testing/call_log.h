// A log of the platform calls a program makes, for tests that compare call
// sequences: a call sink that keeps every call while it is on.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

struct CallRecord {
  std::string name;
  std::vector<std::string> args;
  std::string ToString() const;  // "Name(a, b, c)"
};

// On: installs the log as the platform's call sink, emptied. Off: removes it.
void EnableCallLog(bool on);
std::vector<CallRecord> TakeCallLog();
// The names alone, in order.
std::vector<std::string> TakeCallNames();

// Runs `observer` for every call logged from now on, on the calling thread
// and before the call does anything (empty: none). Lets a test act at a
// given point of a sequence, such as the second DosSleep of a wait.
void ObserveCalls(std::function<void(const CallRecord&)> observer);

}  // namespace platform::testing
