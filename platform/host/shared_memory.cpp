// Element memory and DosFreeMem. Every block handed out is kept in a
// registry, so that DosFreeMem gives back exactly those blocks, each once,
// and refuses any other address (ERROR_INVALID_ADDRESS) instead of passing
// it to the allocator.
#include "host/shared_memory.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_set>

#include "os2/errors.h"
#include "os2/queues.h"
#include "trace/call_trace.h"

namespace platform::host {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_set<void*> blocks;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // lives as long as the process
  return *registry;
}

// True if `block` was handed out and not yet given back; it is then no
// longer registered.
bool Unregister(void* block) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.blocks.erase(block) != 0;
}

}  // namespace

void* AllocateElementMemory(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  Registry& registry = TheRegistry();
  try {
    std::lock_guard lock(registry.mutex);
    registry.blocks.insert(block);
  } catch (const std::bad_alloc&) {
    std::free(block);
    return nullptr;
  }
  return block;
}

void ReleaseElementMemory(void* block) {
  if (Unregister(block)) std::free(block);
}

}  // namespace platform::host

APIRET APIENTRY DosFreeMem(PVOID pb) {
  PLATFORM_LOG_CALL("DosFreeMem", pb);
  if (!platform::host::Unregister(pb)) return ERROR_INVALID_ADDRESS;
  std::free(pb);
  return NO_ERROR;
}
