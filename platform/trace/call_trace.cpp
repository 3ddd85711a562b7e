// The installed call sink.
#include "trace/call_trace.h"

namespace platform::trace {
namespace {

std::atomic<CallSink*> g_sink{nullptr};

}  // namespace

void InstallCallSink(CallSink* sink) { g_sink.store(sink, std::memory_order_release); }

CallSink* CurrentCallSink() { return g_sink.load(std::memory_order_acquire); }

}  // namespace platform::trace
