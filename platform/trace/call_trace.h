// A trace of the platform calls a program makes. Every public operation
// hands its name and arguments to the installed sink; with no sink (as in
// the programs themselves) nothing is formatted and each call costs one
// atomic load.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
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

// Formatted with snprintf, not a string stream: the programs then carry
// none of the stream and locale machinery that a stream would link in.
template <class T>
std::string FormatCallArg(const T& value) {
  char text[48];
  if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return "NULL";
  } else if constexpr (std::is_convertible_v<T, const char*>) {
    const char* s = value;
    return s == nullptr ? std::string("NULL") : '"' + std::string(s) + '"';
  } else if constexpr (std::is_pointer_v<T>) {
    if (value == nullptr) return "NULL";
    std::snprintf(text, sizeof text, "0x%jx",
                  static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(value)));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return '"' + value + '"';
  } else if constexpr (std::is_enum_v<T>) {
    return FormatCallArg(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    std::snprintf(text, sizeof text, "%jd", static_cast<intmax_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    std::snprintf(text, sizeof text, "%ju", static_cast<uintmax_t>(value));
  } else {
    static_assert(std::is_floating_point_v<T>, "no text for this kind of argument");
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  }
  return text;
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
