// A small reserve of memory for exceptions thrown when the heap has none
// left (a std::bad_alloc must itself be made somewhere): a few blocks of
// static storage, which take neither heap nor resident memory until an
// allocation fails and one is written.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform::runtime {

class ExceptionReserve {
 public:
  static constexpr size_t kBlocks = 16;
  static constexpr size_t kBlockSize = 1024;

  constexpr ExceptionReserve() = default;
  ExceptionReserve(const ExceptionReserve&) = delete;
  ExceptionReserve& operator=(const ExceptionReserve&) = delete;

  // A free block for `size` bytes, or nullptr when `size` is more than a
  // block holds or every block is in use. Safe from any thread.
  void* Take(size_t size);
  // True when `p` is a block of this reserve.
  bool Holds(const void* p) const;
  // Gives back a block that Take handed out.
  void Give(void* p);

 private:
  static_assert(kBlocks <= 32, "one bit of used_ for each block");
  alignas(std::max_align_t) unsigned char blocks_[kBlocks][kBlockSize] = {};
  std::atomic<uint32_t> used_{0};
};

}  // namespace platform::runtime
