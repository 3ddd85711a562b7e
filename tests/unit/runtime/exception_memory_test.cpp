// The programs' own allocation of thrown exceptions, linked as the programs
// link it (the C++ runtime carried in the program): the record in front of
// each object is where the runtime looks for it, exceptions shared through
// std::exception_ptr and thrown again live and die as they should, the
// runtime's own allocator (and its pool) is left out, and a heap with
// nothing left still lets an exception be thrown and caught.
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "runtime/exception_reserve.h"
#include "runtime/thrown_header.h"

namespace __gnu_cxx {
// Defined only by the runtime's own exception allocator.
void __freeres() __attribute__((weak));
}  // namespace __gnu_cxx

namespace {

using platform::runtime::ExceptionReserve;
using platform::runtime::ThrownException;

// The exception the runtime says is being handled on this thread (the C++
// ABI puts that pointer first in the thread's exception globals).
const char* CaughtRecord() {
  return *reinterpret_cast<const char* const*>(abi::__cxa_get_globals());
}

template <size_t N>
struct alignas(16) Payload {
  unsigned char bytes[N];
};

template <size_t N>
void ExpectRecordJustBefore() {
  try {
    throw Payload<N>{};
  } catch (const Payload<N>& caught) {
    auto* object = reinterpret_cast<const char*>(&caught);
    EXPECT_EQ(CaughtRecord() + sizeof(ThrownException), object) << N << " bytes";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 16, 0u) << N << " bytes";
  }
}

TEST(ExceptionMemory, TheRecordInFrontIsWhereTheRuntimeLooks) {
  ExpectRecordJustBefore<1>();
  ExpectRecordJustBefore<16>();
  ExpectRecordJustBefore<880>();
  ExpectRecordJustBefore<5000>();  // more than a block of the reserve
}

TEST(ExceptionMemory, TheRuntimesOwnAllocatorIsNotLinked) {
  EXPECT_EQ(&__gnu_cxx::__freeres, nullptr);
}

// Counts its live copies, so a record freed too early or never shows.
struct Counted {
  static inline int live = 0;
  int value;
  explicit Counted(int v) : value(v) { ++live; }
  Counted(const Counted& other) : value(other.value) { ++live; }
  ~Counted() { --live; }
};

TEST(ExceptionMemory, SharedAndRethrownExceptionsLiveUntilTheLastOwnerLetsGo) {
  std::vector<std::exception_ptr> kept;
  for (int i = 0; i < 8; ++i) {
    try {
      throw Counted(i);
    } catch (...) {
      kept.push_back(std::current_exception());
    }
  }
  EXPECT_EQ(Counted::live, 8);
  // Thrown again on other threads (a record of its own each time, pointing
  // at the one object), and again on this one.
  std::vector<int> seen(kept.size(), -1);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < kept.size(); ++i) {
    threads.emplace_back([&, i] {
      try {
        std::rethrow_exception(kept[i]);
      } catch (const Counted& c) {
        seen[i] = c.value;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i));
  try {
    std::rethrow_exception(kept[3]);
  } catch (const Counted& c) {
    EXPECT_EQ(c.value, 3);
    EXPECT_EQ(Counted::live, 8);  // the same object, not a copy
  }
  kept.clear();
  EXPECT_EQ(Counted::live, 0);
}

TEST(ExceptionMemory, NestedExceptionsKeepEachOther) {
  try {
    try {
      throw std::runtime_error("inner");
    } catch (...) {
      std::throw_with_nested(std::logic_error("outer"));
    }
  } catch (const std::logic_error& outer) {
    EXPECT_STREQ(outer.what(), "outer");
    try {
      std::rethrow_if_nested(outer);
      ADD_FAILURE() << "no nested exception";
    } catch (const std::runtime_error& inner) {
      EXPECT_STREQ(inner.what(), "inner");
    }
  }
}

// Takes the heap's last bytes (the address space capped just above what
// the process has), then throws.
[[noreturn]] void ThrowWithTheHeapExhausted() {
  rlimit cap{};
  getrlimit(RLIMIT_AS, &cap);
  cap.rlim_cur = 64u << 20;  // far below what a fresh allocation would need
  std::vector<void*> taken;
  taken.reserve(1 << 16);
  if (setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(3);
  for (size_t size = 1u << 20; size >= 16; size /= 2) {
    while (taken.size() < taken.capacity()) {
      void* p = std::malloc(size);
      if (p == nullptr) break;
      taken.push_back(p);
    }
  }
  if (std::malloc(16 + sizeof(platform::runtime::SharedThrownException)) != nullptr)
    std::_Exit(4);  // the heap still had room: nothing shown
  try {
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
    std::_Exit(0);
  }
  std::_Exit(5);
}

TEST(ExceptionMemoryDeathTest, AnExceptionIsThrownAndCaughtWhenTheHeapHasNothingLeft) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) ThrowWithTheHeapExhausted();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  // A 32-bit build runs its tests under an emulator, whose address-space
  // limit is its host's: its heap cannot be exhausted so.
  if (WEXITSTATUS(status) == 4 && sizeof(void*) == 4)
    GTEST_SKIP() << "the heap could not be exhausted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no limit; 4: the heap still had room; 5: not caught";
}

TEST(ExceptionMemoryDeathTest, AnExceptionNothingCanHoldEndsTheProgram) {
  EXPECT_DEATH(abi::__cxa_allocate_exception(SIZE_MAX / 2), "");
}

TEST(ExceptionReserve, HandsOutEachBlockOnceAndTakesThemBack) {
  static ExceptionReserve reserve;
  struct Case {
    const char* name;
    size_t size;
    bool given;
  };
  const Case cases[] = {
      {"a byte", 1, true},
      {"a whole block", ExceptionReserve::kBlockSize, true},
      {"more than a block", ExceptionReserve::kBlockSize + 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(reserve.Take(c.size) != nullptr, c.given) << c.name;
  // Two are out; the rest, then none.
  std::vector<void*> out;
  while (void* p = reserve.Take(8)) out.push_back(p);
  EXPECT_EQ(out.size(), ExceptionReserve::kBlocks - 2);
  for (void* p : out) EXPECT_TRUE(reserve.Holds(p));
  int onStack = 0;
  auto onHeap = std::make_unique<int>(0);
  EXPECT_FALSE(reserve.Holds(&onStack));
  EXPECT_FALSE(reserve.Holds(onHeap.get()));
  reserve.Give(out[3]);
  EXPECT_EQ(reserve.Take(8), out[3]);
  EXPECT_EQ(reserve.Take(8), nullptr);
}

TEST(ExceptionReserve, ThreadsTakingAtOnceGetDifferentBlocks) {
  static ExceptionReserve reserve;
  std::vector<void*> got(ExceptionReserve::kBlocks, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&, i] { got[i] = reserve.Take(64); });
  for (std::thread& t : threads) t.join();
  std::sort(got.begin(), got.end());
  EXPECT_NE(got.front(), nullptr);
  EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end());
  for (void* p : got) reserve.Give(p);
  EXPECT_NE(reserve.Take(64), nullptr);
}

}  // namespace
