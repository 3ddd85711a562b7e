// Test processes run side by side: each claims queue names in a scope of its
// own, so that fixed names used by the tests never meet those of another
// test process. Helper processes started by a test share their parent's.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/queues_name_place.h"
#include "queues_child_process.h"

namespace queues_test {
namespace {

std::string ChooseScope() {
  const char* inherited = std::getenv(kScopeVariable);
  if (inherited != nullptr && *inherited != '\0') return inherited;
  return "p" + std::to_string(getpid());
}

const std::string& Scope() {
  static const std::string scope = ChooseScope();
  return scope;
}

struct OwnQueueScope {
  OwnQueueScope() { platform::host::SetQueueClaimScope(Scope()); }
} g_ownQueueScope;

}  // namespace

std::string QueueScope() { return Scope(); }

}  // namespace queues_test
