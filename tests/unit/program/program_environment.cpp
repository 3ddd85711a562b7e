// Test processes run side by side: each claims queue names in a scope of its
// own, so that the launcher's termination queue is free in every one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "host/queues_name_place.h"

namespace {

class OwnQueueScope : public testing::Environment {
 public:
  void SetUp() override { platform::host::SetQueueClaimScope("t" + std::to_string(getpid())); }
};

testing::Environment* const g_ownQueueScope = testing::AddGlobalTestEnvironment(new OwnQueueScope);

}  // namespace
