// A trace of the platform calls a program makes. Every public operation
// hands its name and arguments to the installed sink; with no sink (as in
// the programs themselves) nothing is formatted and each call costs one
// atomic load.
#pragma once

#include <atomic>
#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace platform::trace {

class CallSink {
 public:
  virtual ~CallSink() = default;
  // One call: its operation's name and its arguments, each as text. Runs on
  // the calling thread, before the operation does anything.
  virtual void Call(const char* name, std::vector<std::string> args) = 0;
};

// Installs `sink` (nullptr: none). The sink must outlive its installation.
void InstallCallSink(CallSink* sink);
CallSink* CurrentCallSink();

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
void TraceCall(CallSink* sink, const char* name, const A&... args) {
  sink->Call(name, {FormatCallArg(args)...});
}

}  // namespace platform::trace

// Hands the call to the installed sink, if there is one.
#define PLATFORM_LOG_CALL(...)                                                     \
  do {                                                                             \
    if (::platform::trace::CallSink* sink_ = ::platform::trace::CurrentCallSink()) \
      ::platform::trace::TraceCall(sink_, __VA_ARGS__);                            \
  } while (0)
