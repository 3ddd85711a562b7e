// The call log behind PLATFORM_LOG_CALL.
#include "testing/call_log.h"

#include <mutex>
#include <utility>

namespace platform::testing {
namespace {

std::atomic<bool> g_enabled{false};
std::mutex g_mutex;
std::vector<CallRecord> g_records;

}  // namespace

std::string CallRecord::ToString() const {
  std::string s = name + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    s += args[i];
  }
  return s + ")";
}

void EnableCallLog(bool on) {
  std::lock_guard lock(g_mutex);
  g_enabled = on;
  g_records.clear();
}

static thread_local int t_paused = 0;

bool CallLogEnabled() { return t_paused == 0 && g_enabled.load(std::memory_order_relaxed); }

CallLogPause::CallLogPause() { ++t_paused; }
CallLogPause::~CallLogPause() { --t_paused; }

void AppendCall(CallRecord record) {
  std::lock_guard lock(g_mutex);
  if (g_enabled) g_records.push_back(std::move(record));
}

std::vector<CallRecord> TakeCallLog() {
  std::lock_guard lock(g_mutex);
  return std::exchange(g_records, {});
}

std::vector<std::string> TakeCallNames() {
  std::vector<std::string> names;
  for (auto& r : TakeCallLog()) names.push_back(r.name);
  return names;
}

}  // namespace platform::testing
