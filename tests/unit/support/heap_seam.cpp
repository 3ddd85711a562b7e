// The test side of heap_seam.h.
#include <atomic>
#include <cstdlib>

#include "heap_seam_control.h"

namespace {
// Fails one armed allocation: the exchange matches the size and resets it to zero at once, so
// later ones reach std::malloc.
std::atomic<size_t> g_failSize{0};
}

extern "C" void* QuintrelTestMalloc(size_t size) {
  size_t expected = size;
  if (size != 0 && g_failSize.compare_exchange_strong(expected, 0)) return nullptr;
  return std::malloc(size);
}

void FailNextAllocationOfSize(size_t size) { g_failSize = size; }
