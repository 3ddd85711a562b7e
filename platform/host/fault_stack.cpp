// Alternate signal stacks, one per thread that asks, mapped with a guard
// page below them and given back when the thread ends.
#include "host/fault_stack.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace platform::host {
namespace {

// Room for the terminal restore and for the C library's own frames.
constexpr size_t kStackSize = 64 * 1024;

size_t PageSize() {
  long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<size_t>(size) : 4096;
}

class FaultStack {
 public:
  ~FaultStack() {
    if (base_ == nullptr) return;
    stack_t off = {};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(base_, length_);
  }

  bool Give() {
    if (base_ != nullptr) return true;
    stack_t current = {};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return true;
    size_t guard = PageSize();
    length_ = guard + kStackSize;
    void* base = mmap(nullptr, length_, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (base == MAP_FAILED) return false;
    mprotect(base, guard, PROT_NONE);
    stack_t stack = {};
    stack.ss_sp = static_cast<char*>(base) + guard;
    stack.ss_size = kStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
      munmap(base, length_);
      return false;
    }
    base_ = base;
    return true;
  }

 private:
  void* base_ = nullptr;
  size_t length_ = 0;
};

}  // namespace

bool GiveThreadAFaultStack() {
  thread_local FaultStack stack;
  return stack.Give();
}

}  // namespace platform::host
