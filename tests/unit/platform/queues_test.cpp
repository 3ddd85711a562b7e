// Queues: names unique among processes, element order, readers that sleep
// until an element comes or the queue is closed, termination elements and
// the memory of their data.
#include <gtest/gtest.h>
#include <os2.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/termination_queue.h"
#include "queues_child_process.h"

namespace {

using namespace std::chrono_literals;
using platform::host::WriteTerminationElement;
using queues_test::ChildProcess;

// Bounds every wait of these tests; nothing here normally waits that long.
constexpr auto kPatience = 30s;

// A name that no other test, and no other process, uses.
std::string UniqueName(const char* tag) {
  // The process id keeps names of parallel test processes apart, and the atomic counter keeps
  // calls within one process apart, even from several threads or with the same tag. A first call
  // with tag "L" in process 12345 gives "\QUEUES\QT12345.0.L".
  static std::atomic<int> counter{0};
  return "\\QUEUES\\QT" + std::to_string(getpid()) + "." + std::to_string(counter++) + "." + tag;
}

// Pads a unique name with 'L' to exactly `length` characters, prefix included.
// "\QUEUES\QT12345.0.L" has 19 characters, so a length of 64 appends 45 more. `length` must not be
// less than the unique part: the subtraction is unsigned and would wrap to a huge count.
std::string NameOfLength(size_t length) {
  std::string name = UniqueName("L");
  name.append(length - name.size(), 'L');
  return name;
}

// What one DosReadQueue call gave back. The fields start out zeroed, so that they can be inspected
// even after a call that failed and set none of them.
struct Read {
  APIRET rc = 0;
  REQUESTDATA request{};
  ULONG cbData = 0;
  PVOID pbData = nullptr;
  BYTE priority = 0;
};

// Reads the next element in the queue's own order: element code 0 asks for no particular element,
// and no semaphore is passed. With DCWW_WAIT the call may block, so tests use that on their own
// thread only where an immediate return is expected.
Read ReadElement(HQUEUE hq, BOOL32 wait) {
  Read r;
  r.rc = DosReadQueue(hq, &r.request, &r.cbData, &r.pbData, 0, wait, &r.priority, NULLHANDLE);
  return r;
}

// The kernel's thread id, which names the thread's directory under /proc/self/task;
// std::thread::id cannot be used for that.
pid_t ThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// True once thread `tid` of this process sleeps (state S in /proc), false if
// it does not within the bound.
bool WaitUntilSleeping(pid_t tid) {
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
  // The file is opened afresh on each round, as its text is a snapshot. If the thread has already
  // ended, the file cannot be read, the text stays empty and the loop runs on to the deadline.
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream stat(path);
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The line reads like "4711 (name) S 1 ...". The name in parentheses may itself hold spaces or
    // parentheses, so the state is found from the last ')': a blank follows it, then the state
    // letter at paren + 2.
    auto paren = text.rfind(')');
    if (paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] == 'S')
      return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// Opens queues and closes whatever a test left open.
class QueuesTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, which also frees a reader still blocked on one of these
  // queues. The result is ignored because a test may have closed a listed handle itself; as
  // handles are not given out again, the second close cannot hit another queue.
  void TearDown() override {
    for (HQUEUE hq : open_) DosCloseQueue(hq);
  }

  // Uses EXPECT_EQ because the ASSERT macros cannot leave a function that returns a value. After a
  // failed create the test goes on with NULLHANDLE, which later calls refuse.
  HQUEUE Create(const std::string& name, ULONG options = QUE_FIFO | QUE_CONVERT_ADDRESS) {
    HQUEUE hq = NULLHANDLE;
    EXPECT_EQ(DosCreateQueue(&hq, options, name.c_str()), NO_ERROR) << name;
    open_.push_back(hq);
    return hq;
  }

  // A reader on another thread, blocked in DosReadQueue until it returns.
  // The thread is detached, so that a reader that never returns fails its
  // test instead of holding it.
  struct BlockedReader {
    std::future<Read> result;
    pid_t tid;
  };
  BlockedReader StartReader(HQUEUE hq) {
    // Both promises are shared with the detached thread, which may still be running after this
    // function, or even the whole test, has ended. Locals captured by reference would be gone by
    // then.
    auto result = std::make_shared<std::promise<Read>>();
    auto tid = std::make_shared<std::promise<pid_t>>();
    auto tidFuture = tid->get_future();
    BlockedReader reader{result->get_future(), 0};
    std::thread([hq, result, tid] {
      tid->set_value(ThreadId());
      result->set_value(ReadElement(hq, DCWW_WAIT));
    }).detach();
    // Blocks until the new thread has published its id, so the caller gets a valid tid. The read
    // itself may not have begun yet; a test that needs the reader asleep calls WaitUntilSleeping
    // next.
    reader.tid = tidFuture.get();
    return reader;
  }

  // The reader's result; if it does not come, the queue is closed to free
  // the reader, and the test fails.
  Read Finish(BlockedReader& reader, HQUEUE hq) {
    // Taking the result empties the future, so Finish may be called only once for each reader.
    if (reader.result.wait_for(kPatience) == std::future_status::ready) return reader.result.get();
    ADD_FAILURE() << "the reader did not return";
    DosCloseQueue(hq);
    Read stuck;
    // All bits set, a value that none of the expected return codes has, so the caller's own check
    // of rc fails as well.
    stuck.rc = ~APIRET{0};
    return stuck;
  }

  // The handles that TearDown closes. Tests that call DosCreateQueue directly either add theirs
  // here or close the queue themselves.
  std::vector<HQUEUE> open_;
};

// ------------------------------------------------------------ creation

struct CreateCase {
  // Becomes the last part of the generated test name, so it must be unique within the suite and
  // hold only letters and digits or underscores.
  const char* label;
  std::optional<std::string> name;  // none: a null name
  ULONG options;
  APIRET expected;
};

class QueueCreation : public QueuesTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(QueueCreation, AcceptsQueueNamesAndTheThreeOrders) {
  const CreateCase& c = GetParam();
  HQUEUE hq = 0xDEAD;
  APIRET rc = DosCreateQueue(&hq, c.options, c.name ? c.name->c_str() : nullptr);
  EXPECT_EQ(rc, c.expected);
  if (rc == NO_ERROR) {
    EXPECT_NE(hq, NULLHANDLE);
    open_.push_back(hq);
  } else {
    EXPECT_EQ(hq, 0xDEADu) << "the handle is set only by a successful create";
  }
}

// The two length cases stand on either side of the limit, which counts the prefix: "\QUEUES\" has
// 8 characters, so 57 more make 65 and are refused, while NameOfLength(64) is accepted. The
// refused options 3 and 0x100 come with valid names, so that only the options can be the cause.
INSTANTIATE_TEST_SUITE_P(
    Names, QueueCreation,
    ::testing::Values(
        CreateCase{"Fifo", UniqueName("FIFO.QUE"), QUE_FIFO | QUE_CONVERT_ADDRESS, NO_ERROR},
        CreateCase{"Lifo", UniqueName("LIFO.QUE"), QUE_LIFO, NO_ERROR},
        CreateCase{"Priority", UniqueName("PRIO.QUE"), QUE_PRIORITY | QUE_CONVERT_ADDRESS,
                   NO_ERROR},
        CreateCase{"LowerCase", "\\queues\\qt" + std::to_string(getpid()) + ".lower.que", QUE_FIFO,
                   NO_ERROR},
        CreateCase{"UnknownOrder", UniqueName("X"), 3, ERROR_INVALID_PARAMETER},
        CreateCase{"UnknownOption", UniqueName("X"), QUE_FIFO | 0x100, ERROR_INVALID_PARAMETER},
        CreateCase{"NoPrefix", std::string("QUINTREL.QUE"), QUE_FIFO, ERROR_QUE_INVALID_NAME},
        CreateCase{"OtherPrefix", std::string("\\PIPE\\QUINTREL.QUE"), QUE_FIFO,
                   ERROR_QUE_INVALID_NAME},
        CreateCase{"PrefixWithoutLeadingBackslash", std::string("QUEUES\\X"), QUE_FIFO,
                   ERROR_QUE_INVALID_NAME},
        CreateCase{"PrefixOnly", std::string("\\QUEUES\\"), QUE_FIFO, ERROR_QUE_INVALID_NAME},
        CreateCase{"Empty", std::string(""), QUE_FIFO, ERROR_QUE_INVALID_NAME},
        CreateCase{"Null", std::nullopt, QUE_FIFO, ERROR_QUE_INVALID_NAME},
        CreateCase{"TooLong", "\\QUEUES\\" + std::string(57, 'L'), QUE_FIFO,
                   ERROR_QUE_INVALID_NAME},
        CreateCase{"LongestAccepted", NameOfLength(64), QUE_FIFO, NO_ERROR}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(QueuesTest, ANullHandleAddressIsRefused) {
  EXPECT_EQ(DosCreateQueue(nullptr, QUE_FIFO, UniqueName("NULL").c_str()), ERROR_INVALID_PARAMETER);
}

TEST_F(QueuesTest, HandlesAreNeverZeroAndNeverGivenOutAgain) {
  std::string name = UniqueName("REUSE");
  HQUEUE first = Create(name);
  ASSERT_EQ(DosCloseQueue(first), NO_ERROR);
  HQUEUE second = Create(name);  // the name is free again
  EXPECT_NE(first, NULLHANDLE);
  EXPECT_NE(second, NULLHANDLE);
  EXPECT_NE(second, first);
  // The old handle must not reach the new queue of the same name: the write is refused, and the
  // read after it finds the second queue still empty.
  EXPECT_EQ(DosWriteQueue(first, 1, 0, nullptr, 0), ERROR_QUE_INVALID_HANDLE);
  EXPECT_EQ(ReadElement(second, DCWW_NOWAIT).rc, ERROR_QUE_EMPTY);
}

TEST_F(QueuesTest, ASecondQueueOfTheSameNameIsRefusedInAnyCase) {
  std::string name = UniqueName("DUP.QUE");
  Create(name);
  std::string lower = name;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char may have.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string& again : {name, lower}) {
    HQUEUE hq = 0xDEAD;
    EXPECT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, again.c_str()),
              ERROR_QUE_DUPLICATE);
    EXPECT_EQ(hq, 0xDEADu);
  }
}

// ------------------------------------------------------------ order

struct Write {
  ULONG request;
  ULONG priority;
};

struct OrderCase {
  const char* label;
  ULONG options;
  std::vector<Write> writes;
  std::vector<ULONG> readOrder;  // request values
};

class QueueOrder : public QueuesTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(QueueOrder, ElementsAreReadInTheQueuesOrderWithEverythingWritten) {
  const OrderCase& c = GetParam();
  HQUEUE hq = Create(UniqueName(c.label), c.options);
  // A map keeps the address of an entry when others are added, so the pointers handed to
  // DosWriteQueue still match &data[expected] in the second loop. In a growing vector they would
  // move.
  std::map<ULONG, int> data;  // one address per request value
  for (const Write& w : c.writes)
    ASSERT_EQ(DosWriteQueue(hq, w.request, w.request * 10, &data[w.request], w.priority), NO_ERROR);
  for (ULONG expected : c.readOrder) {
    Read r = ReadElement(hq, DCWW_NOWAIT);
    ASSERT_EQ(r.rc, NO_ERROR);
    EXPECT_EQ(r.request.ulData, expected);
    EXPECT_EQ(r.request.pid, static_cast<PID>(getpid()));
    EXPECT_EQ(r.cbData, expected * 10);
    EXPECT_EQ(r.pbData, &data[expected]) << "the data address is kept as given";
  }
  EXPECT_EQ(ReadElement(hq, DCWW_NOWAIT).rc, ERROR_QUE_EMPTY);
}

// In the priority case 200 counts as 15, so elements 2, 4 and 6 are equal and come in the order
// written; then 3 with priority 7, and last 1 and 5 with priority 0. The other two cases give
// varied priorities to show that they do not affect FIFO or LIFO order.
INSTANTIATE_TEST_SUITE_P(
    Orders, QueueOrder,
    ::testing::Values(OrderCase{"Fifo",
                                QUE_FIFO | QUE_CONVERT_ADDRESS,
                                {{1, 0}, {2, 9}, {3, 0}, {4, 15}, {5, 3}},
                                {1, 2, 3, 4, 5}},
                      OrderCase{"Lifo", QUE_LIFO, {{1, 0}, {2, 9}, {3, 0}}, {3, 2, 1}},
                      OrderCase{"Priority",
                                QUE_PRIORITY,
                                {{1, 0}, {2, 15}, {3, 7}, {4, 15}, {5, 0}, {6, 200}},
                                {2, 4, 6, 3, 1, 5}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(QueuesTest, TheElementPriorityIsHandedToTheReader) {
  HQUEUE hq = Create(UniqueName("PRIO"), QUE_PRIORITY);
  ASSERT_EQ(DosWriteQueue(hq, 1, 0, nullptr, 7), NO_ERROR);
  // Written second but read first: 99 is lowered to 15, which still outranks the 7 of the earlier
  // element.
  ASSERT_EQ(DosWriteQueue(hq, 2, 0, nullptr, 99), NO_ERROR);
  EXPECT_EQ(ReadElement(hq, DCWW_NOWAIT).priority, 15) << "priorities above 15 count as 15";
  EXPECT_EQ(ReadElement(hq, DCWW_NOWAIT).priority, 7);
}

TEST_F(QueuesTest, AStopElementWithoutDataIsReadAsWritten) {
  HQUEUE hq = Create(UniqueName("STOP"));
  ASSERT_EQ(DosWriteQueue(hq, 400, 0, nullptr, 0), NO_ERROR);
  // An element is already there, so even a read that may wait returns without sleeping.
  Read r = ReadElement(hq, DCWW_WAIT);
  EXPECT_EQ(r.rc, NO_ERROR);
  EXPECT_EQ(r.request.ulData, 400u);
  EXPECT_EQ(r.cbData, 0u);
  EXPECT_EQ(r.pbData, nullptr);
}

// ------------------------------------------------------------ waiting

TEST_F(QueuesTest, ASleepingReaderWakesForAWriteFromAnotherThread) {
  HQUEUE hq = Create(UniqueName("WAKE"));
  BlockedReader reader = StartReader(hq);
  // The write must come only once the reader sleeps. Otherwise the reader could find the element
  // on arrival, and the test would pass without any wake-up.
  EXPECT_TRUE(WaitUntilSleeping(reader.tid)) << "the reader waits without running";
  ASSERT_EQ(DosWriteQueue(hq, 77, 0, nullptr, 0), NO_ERROR);
  Read r = Finish(reader, hq);
  EXPECT_EQ(r.rc, NO_ERROR);
  EXPECT_EQ(r.request.ulData, 77u);
}

TEST_F(QueuesTest, ASleepingReaderGetsAnInvalidHandleWhenTheQueueIsClosedUnderIt) {
  std::string name = UniqueName("CLOSE");
  HQUEUE hq = NULLHANDLE;
  // Created directly rather than through Create, because closing the queue is part of the test
  // itself.
  ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, name.c_str()), NO_ERROR);
  BlockedReader reader = StartReader(hq);
  // Closing before the reader sleeps would only test a read on a closed handle, which the last
  // line covers separately.
  EXPECT_TRUE(WaitUntilSleeping(reader.tid));
  EXPECT_EQ(DosCloseQueue(hq), NO_ERROR);
  EXPECT_EQ(Finish(reader, hq).rc, ERROR_QUE_INVALID_HANDLE);
  EXPECT_EQ(ReadElement(hq, DCWW_WAIT).rc, ERROR_QUE_INVALID_HANDLE) << "at once, once closed";
}

TEST_F(QueuesTest, EveryElementOfABurstFromSeveralThreadsIsReadInEachWritersOrder) {
  constexpr ULONG kWriters = 4;
  constexpr ULONG kPerWriter = 250;
  HQUEUE hq = Create(UniqueName("BURST"));
  // Shared because the detached reader may outlive this function when an assertion ends the test
  // early.
  auto read = std::make_shared<std::promise<std::vector<ULONG>>>();
  auto reader = read->get_future();
  std::thread([hq, read] {
    std::vector<ULONG> values;
    for (ULONG i = 0; i < kWriters * kPerWriter; ++i) {
      Read r = ReadElement(hq, DCWW_WAIT);
      // A close from the main thread ends the loop here. The values read so far are still handed
      // over, so the size check reports how many arrived.
      if (r.rc != NO_ERROR) break;
      values.push_back(r.request.ulData);
    }
    read->set_value(values);
  }).detach();
  std::vector<std::thread> writers;
  for (ULONG w = 0; w < kWriters; ++w)
    writers.emplace_back([hq, w] {
      // Each value holds the writer in its upper half and a running number in the lower: element 5
      // of writer 2 is 0x20005. The number must fit in 16 bits, so kPerWriter may not exceed
      // 65536.
      for (ULONG i = 0; i < kPerWriter; ++i) DosWriteQueue(hq, (w << 16) | i, 0, nullptr, 0);
    });
  for (auto& t : writers) t.join();
  if (reader.wait_for(kPatience) != std::future_status::ready) {
    DosCloseQueue(hq);  // frees a reader that waits for elements that never came
    ASSERT_EQ(reader.wait_for(kPatience), std::future_status::ready);
  }
  std::vector<ULONG> values = reader.get();
  ASSERT_EQ(values.size(), kWriters * kPerWriter);
  // next[w] is the number expected next from writer w. Elements of different writers may mix
  // freely; only the order within one writer is checked.
  std::vector<ULONG> next(kWriters, 0);
  for (ULONG v : values) {
    ULONG w = v >> 16;
    ASSERT_LT(w, kWriters);
    EXPECT_EQ(v & 0xFFFF, next[w]) << "writer " << w;
    // Set from the value read rather than counted up, so that one missing element gives one
    // failure and not one for every element after it.
    next[w] = (v & 0xFFFF) + 1;
  }
  // Every writer must have reached 250. This catches elements missing at a writer's end, which the
  // comparison in the loop cannot see.
  EXPECT_EQ(next, std::vector<ULONG>(kWriters, kPerWriter));
}

// ------------------------------------------------------------ errors

TEST_F(QueuesTest, HandlesThatNameNoQueueAreRefusedAtOnce) {
  for (HQUEUE hq : {HQUEUE{NULLHANDLE}, HQUEUE{0x7FFFFFF0}}) {
    // A read that may wait must also come back here: nobody could ever write to such a handle, and
    // a sleeping call would hold the test.
    EXPECT_EQ(ReadElement(hq, DCWW_WAIT).rc, ERROR_QUE_INVALID_HANDLE) << hq;
    EXPECT_EQ(ReadElement(hq, DCWW_NOWAIT).rc, ERROR_QUE_INVALID_HANDLE) << hq;
    EXPECT_EQ(DosWriteQueue(hq, 400, 0, nullptr, 0), ERROR_QUE_INVALID_HANDLE) << hq;
    EXPECT_EQ(DosCloseQueue(hq), ERROR_QUE_INVALID_HANDLE) << hq;
  }
}

TEST_F(QueuesTest, ReadsThatCannotBeServedAreRefusedWithoutTakingAnElement) {
  HQUEUE hq = Create(UniqueName("ARGS"));
  // Gives every refused read below something it could wrongly take; the read at the end shows
  // whether it is still there.
  ASSERT_EQ(DosWriteQueue(hq, 5, 0, nullptr, 0), NO_ERROR);
  REQUESTDATA request;
  ULONG cb;
  PVOID data;
  BYTE priority;
  // Just a non-zero handle. No semaphore is created, since a read that names one is expected to be
  // refused even with DCWW_NOWAIT.
  HEV hev = 42;
  // The calls run while the array is being filled, in the order listed, and each leaves out or
  // spoils one argument. Their results are compared only afterwards, so one failure does not keep
  // the other cases from being checked.
  struct Case {
    const char* label;
    APIRET rc;
    APIRET expected;
  } cases[] = {
      {"no request", DosReadQueue(hq, nullptr, &cb, &data, 0, DCWW_WAIT, &priority, 0),
       ERROR_INVALID_PARAMETER},
      {"no length", DosReadQueue(hq, &request, nullptr, &data, 0, DCWW_WAIT, &priority, 0),
       ERROR_INVALID_PARAMETER},
      {"no data", DosReadQueue(hq, &request, &cb, nullptr, 0, DCWW_WAIT, &priority, 0),
       ERROR_INVALID_PARAMETER},
      {"no priority", DosReadQueue(hq, &request, &cb, &data, 0, DCWW_WAIT, nullptr, 0),
       ERROR_INVALID_PARAMETER},
      {"wait 2", DosReadQueue(hq, &request, &cb, &data, 0, 2, &priority, 0),
       ERROR_INVALID_PARAMETER},
      {"semaphore", DosReadQueue(hq, &request, &cb, &data, 0, DCWW_NOWAIT, &priority, hev),
       ERROR_INVALID_PARAMETER},
      {"element 1", DosReadQueue(hq, &request, &cb, &data, 1, DCWW_NOWAIT, &priority, 0),
       ERROR_QUE_ELEMENT_NOT_EXIST},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rc, c.expected) << c.label;
  Read r = ReadElement(hq, DCWW_NOWAIT);
  EXPECT_EQ(r.rc, NO_ERROR);
  EXPECT_EQ(r.request.ulData, 5u);
}

// ------------------------------------------------------------ termination elements

TEST_F(QueuesTest, ATerminationElementCarriesTheSessionAndResultInFreeableMemory) {
  std::string name = UniqueName("TERM.QUE");
  HQUEUE hq = Create(name);
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The queue was created with upper-case letters in its name and is addressed here in lower case,
  // so the element arrives only if the lookup ignores case.
  WriteTerminationElement(lower, 40000, 0xFFFF);
  Read r = ReadElement(hq, DCWW_WAIT);
  ASSERT_EQ(r.rc, NO_ERROR);
  EXPECT_EQ(r.request.ulData, 0u);
  EXPECT_EQ(r.request.pid, static_cast<PID>(getpid()));
  EXPECT_EQ(r.cbData, 4u);
  ASSERT_NE(r.pbData, nullptr);
  // The block holds two 16-bit words, hence the length of 4: first the session, then the result.
  // 40000 is above the largest SHORT, so the session must be taken as unsigned, while 0xFFFF read
  // as a SHORT is -1.
  USHORT words[2];
  std::memcpy(words, r.pbData, sizeof words);
  EXPECT_EQ(words[0], 40000);
  EXPECT_EQ(static_cast<SHORT>(words[1]), -1);
  EXPECT_EQ(DosFreeMem(r.pbData), NO_ERROR);
  EXPECT_EQ(DosFreeMem(r.pbData), ERROR_INVALID_ADDRESS) << "a block is given back once";
}

TEST_F(QueuesTest, TerminationElementsForQueuesNotOwnedHereGoNowhere) {
  HQUEUE hq = Create(UniqueName("MINE"));
  std::string closedName = UniqueName("CLOSED");
  HQUEUE closed = NULLHANDLE;
  ASSERT_EQ(DosCreateQueue(&closed, QUE_FIFO, closedName.c_str()), NO_ERROR);
  ASSERT_EQ(DosCloseQueue(closed), NO_ERROR);
  // Four names that own no queue here: one never created, one whose queue is closed, one without
  // the prefix and an empty one. WriteTerminationElement returns nothing to check, so the test
  // looks at whether the one open queue stayed empty.
  for (const std::string& other :
       {UniqueName("UNKNOWN"), closedName, std::string("QUINTREL.QUE"), std::string()})
    WriteTerminationElement(other, 1, 2);
  EXPECT_EQ(ReadElement(hq, DCWW_NOWAIT).rc, ERROR_QUE_EMPTY);
}

TEST_F(QueuesTest, TerminationElementsWrittenOnAnotherThreadArriveInOrder) {
  std::string name = UniqueName("ORDER");
  HQUEUE hq = Create(name);
  std::thread writer([&] {
    for (USHORT i = 0; i < 100; ++i) WriteTerminationElement(name, i, static_cast<USHORT>(i + 1));
  });
  // Joined before the first read, so all 100 elements are in the queue and DCWW_NOWAIT is enough.
  // It also keeps `name`, captured by reference, alive for as long as the thread uses it.
  writer.join();
  for (USHORT i = 0; i < 100; ++i) {
    Read r = ReadElement(hq, DCWW_NOWAIT);
    ASSERT_EQ(r.rc, NO_ERROR);
    USHORT words[2];
    std::memcpy(words, r.pbData, sizeof words);
    EXPECT_EQ(words[0], i);
    EXPECT_EQ(words[1], i + 1);
    EXPECT_EQ(DosFreeMem(r.pbData), NO_ERROR);
  }
}

TEST_F(QueuesTest, UnreadTerminationElementsGoWithTheirQueue) {
  std::string name = UniqueName("UNREAD");
  HQUEUE hq = NULLHANDLE;
  ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO, name.c_str()), NO_ERROR);
  // The program's own data (here on the stack) stays the program's: giving
  // it to the allocator would abort. The platform's block is given back; a
  // leak checker would see it otherwise.
  int programData = 0;
  // Puts both kinds of data into one queue, so that the close has to tell the program's address
  // from the platform's block.
  ASSERT_EQ(DosWriteQueue(hq, 1, sizeof programData, &programData, 0), NO_ERROR);
  WriteTerminationElement(name, 3, 4);
  EXPECT_EQ(DosCloseQueue(hq), NO_ERROR);
}

struct ForeignCase {
  const char* label;
  // A function rather than a stored address, so that the address is made inside the running test;
  // the last case has to create and close a queue to get its own.
  std::function<PVOID()> address;
};

class FreeMemRefusal : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(FreeMemRefusal, AddressesThatWereNotHandedOutAreRefused) {
  EXPECT_EQ(DosFreeMem(GetParam().address()), ERROR_INVALID_ADDRESS);
}

int g_static;

INSTANTIATE_TEST_SUITE_P(Addresses, FreeMemRefusal,
                         ::testing::Values(ForeignCase{"Null", [] { return PVOID{nullptr}; }},
                                           ForeignCase{"Static", [] { return PVOID{&g_static}; }},
                                           ForeignCase{"Heap",
                                                       [] {
                                                         // Static, so that the pointer stays reachable for a
                                                         // leak checker and repeated runs use the same block.
                                                         static void* block =
                                                             std::malloc(16);  // never freed here
                                                         return block;
                                                       }},
                                           ForeignCase{"InsideABlock",
                                                       [] {
                                                         // This suite does not derive from QueuesTest, so the
                                                         // queue is created and closed by hand.
                                                         std::string name = UniqueName("INSIDE");
                                                         HQUEUE hq = NULLHANDLE;
                                                         DosCreateQueue(&hq, QUE_FIFO,
                                                                        name.c_str());
                                                         WriteTerminationElement(name, 1, 1);
                                                         Read r = ReadElement(hq, DCWW_NOWAIT);
                                                         DosCloseQueue(hq);
                                                         EXPECT_NE(r.pbData, nullptr);
                                                         // One byte past the start of a real block, worked
                                                         // out before the block is given back. Only the exact
                                                         // address that was handed out may be accepted.
                                                         PVOID inside =
                                                             static_cast<char*>(r.pbData) + 1;
                                                         DosFreeMem(r.pbData);
                                                         return inside;
                                                       }}),
                         [](const auto& info) { return std::string(info.param.label); });

// ------------------------------------------------------------ other processes

TEST_F(QueuesTest, ANameHeldByAnotherProcessIsRefusedUntilThatProcessIsKilled) {
  std::string name = UniqueName("OTHER.QUE");
  ChildProcess holder(queues_test::kQueueHolder, {name});
  ASSERT_TRUE(holder.Started());
  // Waits for the child's report of its own create, where "0" is NO_ERROR. Without this the create
  // below could run first and take the name itself.
  ASSERT_EQ(holder.ReadReport(), std::optional<std::string>("0"));

  HQUEUE hq = 0xDEAD;
  EXPECT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, name.c_str()), ERROR_QUE_DUPLICATE);
  EXPECT_EQ(hq, 0xDEADu);

  holder.Kill();
  // Nothing in the killed process could release the name, so this create succeeds only if the
  // claim ends with the process. It follows directly, without retrying.
  Create(name);
}

TEST_F(QueuesTest, AnotherProcessAskingForANameHeldHereIsRefused) {
  std::string name = UniqueName("HELD.QUE");
  Create(name);
  ChildProcess second(queues_test::kQueueHolder, {name});
  ASSERT_TRUE(second.Started());
  // The child reports its return code as decimal text, hence the conversion before comparing.
  EXPECT_EQ(second.ReadReport(), std::optional<std::string>(std::to_string(ERROR_QUE_DUPLICATE)));
}

TEST_F(QueuesTest, ANameIsFreeAgainOnceItsHolderEndsNormally) {
  std::string name = UniqueName("ENDS.QUE");
  ChildProcess holder(queues_test::kQueueHolder, {name});
  ASSERT_TRUE(holder.Started());
  ASSERT_EQ(holder.ReadReport(), std::optional<std::string>("0"));
  // The holder ends by itself once its input is closed, unlike the test above that kills it.
  holder.CloseInput();
  auto status = holder.WaitForExit();
  ASSERT_TRUE(status.has_value());
  // The exit status has a meaning only if the child ended normally, so WIFEXITED is tested first.
  // A child ended by a signal fails here instead of passing as a normal end.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  Create(name);
}

}  // namespace
