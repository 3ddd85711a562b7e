// The call log: a sink for the platform's call trace.
#include "testing/call_log.h"

#include <mutex>
#include <utility>

#include "trace/call_trace.h"

namespace platform::testing {
namespace {

// Receives traced platform calls and keeps them as records, in the order they got the lock, until
// a test takes or clears them. A single mutex guards both the records and the observer, so calls
// may arrive from several threads. The free functions below all work on one shared instance.
class CallLog : public trace::CallSink {
 public:
  void Call(const char* name, std::vector<std::string> args) override {
    CallRecord record{name, std::move(args)};
    std::function<void(const CallRecord&)> observer;
    {
      std::lock_guard lock(mutex_);
      records_.push_back(record);
      // Copied under the lock but run after its release, so an observer may itself call
      // TakeCallLog or ObserveCalls without locking the mutex twice.
      observer = observer_;
    }
    if (observer) observer(record);
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
  }
  std::vector<CallRecord> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(records_, {});
  }
  void Observe(std::function<void(const CallRecord&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
  }

 private:
  std::mutex mutex_;
  std::vector<CallRecord> records_;
  std::function<void(const CallRecord&)> observer_;
};

CallLog& TheLog() {
  static CallLog* log = new CallLog;  // outlives every thread that may call it
  return *log;
}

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
  // Switching either way drops records not yet taken, so take them before switching off. The
  // observer stays set.
  TheLog().Clear();
  trace::InstallCallSink(on ? &TheLog() : nullptr);
}

std::vector<CallRecord> TakeCallLog() { return TheLog().Take(); }

std::vector<std::string> TakeCallNames() {
  std::vector<std::string> names;
  for (auto& r : TakeCallLog()) names.push_back(r.name);
  return names;
}

void ObserveCalls(std::function<void(const CallRecord&)> observer) {
  TheLog().Observe(std::move(observer));
}

}  // namespace platform::testing
