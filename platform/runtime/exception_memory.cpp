// Where thrown exceptions live. The C++ runtime's own allocator keeps an
// emergency pool of some 72 KB on the heap from before main to the end,
// for the one case where the heap cannot hold an exception. The programs
// define the runtime's four allocation entries themselves (the ones the
// C++ ABI names: __cxa_allocate_exception and its kin), so that allocator
// is not linked in: an exception comes from the heap, and when the heap
// has nothing left from a small reserve in static storage, which costs no
// memory until it is used. Only the layout of the record in front of each
// object is shared with the runtime (runtime/thrown_header.h); where that
// layout is not the one known here (another ABI or runtime), the runtime's
// own allocator stays.
#include <cstdlib>
#include <cstring>
#include <exception>

#if defined(__GLIBCXX__) && (defined(__x86_64__) || defined(__i386__))

#include <cxxabi.h>

#include "runtime/exception_reserve.h"
#include "runtime/thrown_header.h"

namespace {

constinit platform::runtime::ExceptionReserve g_reserve;

void* Allocate(size_t size) {
  void* block = std::malloc(size);
  if (block == nullptr) block = g_reserve.Take(size);
  if (block == nullptr) std::terminate();
  return block;
}

void Release(void* block) {
  if (g_reserve.Holds(block))
    g_reserve.Give(block);
  else
    std::free(block);
}

constexpr size_t kHeader = sizeof(platform::runtime::SharedThrownException);

}  // namespace

namespace __cxxabiv1 {

extern "C" void* __cxa_allocate_exception(size_t thrownSize) noexcept {
  auto* block = static_cast<char*>(Allocate(kHeader + thrownSize));
  std::memset(block, 0, kHeader);
  return block + kHeader;
}

extern "C" void __cxa_free_exception(void* thrown) noexcept {
  Release(static_cast<char*>(thrown) - kHeader);
}

extern "C" __cxa_dependent_exception* __cxa_allocate_dependent_exception() noexcept {
  constexpr size_t size = sizeof(platform::runtime::DependentException);
  void* block = Allocate(size);
  std::memset(block, 0, size);
  return static_cast<__cxa_dependent_exception*>(block);
}

extern "C" void __cxa_free_dependent_exception(__cxa_dependent_exception* dependent) noexcept {
  Release(dependent);
}

}  // namespace __cxxabiv1

#endif
