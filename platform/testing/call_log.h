// A log of the platform calls a program makes, for tests that compare call
// sequences. Off unless a test turns it on; then every public operation
// records its name and arguments.
#pragma once

#include <atomic>
#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace platform::testing {

struct CallRecord {
  std::string name;
  std::vector<std::string> args;
  std::string ToString() const;  // "Name(a, b, c)"
};

void EnableCallLog(bool on);
// Whether the calling thread records its calls now.
bool CallLogEnabled();

// Calls that the platform makes on its own behalf (a start service adding
// the window-list entry of the program it started, the reaper removing it)
// are none of the program's: while a pause lives, its thread records nothing.
class CallLogPause {
 public:
  CallLogPause();
  ~CallLogPause();
  CallLogPause(const CallLogPause&) = delete;
  CallLogPause& operator=(const CallLogPause&) = delete;
};

void AppendCall(CallRecord record);
std::vector<CallRecord> TakeCallLog();
// The names alone, in order.
std::vector<std::string> TakeCallNames();

template <class T>
std::string FormatCallArg(const T& value) {
  std::ostringstream out;
  if constexpr (std::is_same_v<T, std::nullptr_t>) {
    out << "NULL";
  } else if constexpr (std::is_convertible_v<T, const char*>) {
    const char* s = value;
    if (s == nullptr)
      out << "NULL";
    else
      out << '"' << s << '"';
  } else if constexpr (std::is_pointer_v<T>) {
    if (value == nullptr)
      out << "NULL";
    else
      out << "0x" << std::hex << reinterpret_cast<uintptr_t>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out << '"' << value << '"';
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
    out << static_cast<int>(value);
  } else {
    out << value;
  }
  return out.str();
}

template <class... A>
void LogCall(const char* name, const A&... args) {
  AppendCall(CallRecord{name, {FormatCallArg(args)...}});
}

}  // namespace platform::testing

// Records a call when the log is on; costs one atomic load when it is off.
#define PLATFORM_LOG_CALL(...)                                                  \
  do {                                                                          \
    if (::platform::testing::CallLogEnabled())                                  \
      ::platform::testing::LogCall(__VA_ARGS__);                                \
  } while (0)
