/*
 * Tracks each block by one bit of an atomic mask, which Take sets and Give clears without a lock.
 */
#include "runtime/exception_reserve.h"

#include <functional>

namespace platform::runtime {
namespace {

constexpr uint32_t kAll =
    ExceptionReserve::kBlocks == 32 ? ~0u : (1u << (ExceptionReserve::kBlocks % 32)) - 1u;

}  // namespace

void* ExceptionReserve::Take(size_t size) {
  if (size > kBlockSize) return nullptr;
  uint32_t used = used_.load(std::memory_order_relaxed);
  for (;;) {
    uint32_t freeBits = ~used & kAll;
    if (freeBits == 0) return nullptr;
    // The lowest free bit: with blocks 0 to 2 in use, 0x8, so block 3.
    uint32_t bit = freeBits & -freeBits;
    // A failed exchange reloads `used`, so the next round chooses afresh.
    if (used_.compare_exchange_weak(used, used | bit, std::memory_order_acquire,
                                    std::memory_order_relaxed))
      return blocks_[__builtin_ctz(bit)];
  }
}

bool ExceptionReserve::Holds(const void* p) const {
  // Built-in comparison of unrelated pointers, such as heap ones, has no specified order.
  std::less_equal<const void*> notAfter;
  const unsigned char* first = &blocks_[0][0];
  return notAfter(first, p) && !notAfter(first + sizeof blocks_, p);
}

void ExceptionReserve::Give(void* p) {
  auto offset = static_cast<unsigned char*>(p) - &blocks_[0][0];
  uint32_t bit = 1u << (static_cast<size_t>(offset) / kBlockSize);
  // Pairs with Take's acquire: the old owner's writes come before reuse.
  used_.fetch_and(~bit, std::memory_order_release);
}

}  // namespace platform::runtime
