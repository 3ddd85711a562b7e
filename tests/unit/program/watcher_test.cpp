// The termination watcher fed through its queue: what it posts, what it
// frees, and when it ends.
#ifndef QUINTREL_SILENT

#include <chrono>
#include <future>

#include "host/shared_memory.h"
#include "host/termination_queue.h"
#include "launcher_fixture.h"
#include "sessions_probe.h"
#include "termination.h"

namespace launcher_test {
namespace {

using sessions_probe::WaitUntil;

using Note = headless::EndNotes::Note;

// Runs the termination watcher on a thread of its own and checks the notices that reach a
// recording dialog. The fixture's tests start it with StartWatcher; most then write elements to
// the queue, and the test thread pumps messages until the posted notes arrive. The queue and the
// dialog handle are what the two threads share, and closing the queue ends a watcher that still
// waits on it. The last test leaves the fixture aside and lets the launcher's own dialog start the
// watcher.
char kTestQueue[] = "\\QUEUES\\WATCHER.TEST";

// A dialog that records the notices it gets, a queue, and a watcher run on
// a thread the test can wait for.
class Watcher : public testing::Test {
 protected:
  void SetUp() override {
    dlg_ = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, headless::RecordingDlgProc, NULLHANDLE,
                      DLG_LAUNCHER, nullptr);
    headless::TakeMessages();
    ASSERT_EQ(DosCreateQueue(&hq_, QUE_FIFO | QUE_CONVERT_ADDRESS, kTestQueue), NO_ERROR);
  }
  void TearDown() override {
    // The close has to come before the wait: a watcher blocked in its read returns only when the
    // queue goes away, and several tests never write a stop element.
    DosCloseQueue(hq_);
    if (watcher_.valid()) watcher_.wait();
  }

  void StartWatcher(HQUEUE hq) {
    auto* handles = static_cast<PWATCHERHANDLES>(malloc(sizeof(WATCHERHANDLES)));
    handles->hqTermination = hq;
    handles->hwndDialog = dlg_;
    // std::launch::async forces a real thread; a deferred task would not run until waited for, and
    // wait_for would never report it ready.
    watcher_ = std::async(std::launch::async, TerminationWatcher, handles);
  }
  bool WatcherEnded() {
    return watcher_.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  }
  // The data block comes from the platform's own element allocator because the reader gives it
  // back with DosFreeMem. Without data, both length and pointer are zero.
  void WriteRaw(ULONG request, bool withData) {
    void* data = withData ? platform::host::AllocateElementMemory(4) : nullptr;
    ASSERT_EQ(DosWriteQueue(hq_, request, withData ? 4 : 0, data, 0), NO_ERROR);
  }
  bool PumpUntilNotes(size_t count) {
    // A posted notice reaches the dialog procedure only when this thread dispatches it, so each
    // poll pumps first. The test for at least `count` lets a surplus note through to the caller's
    // exact comparison.
    return WaitUntil([&] {
      platform::testing::PumpMessages();
      return notes_.All().size() >= count;
    });
  }

  headless::Session session_;
  HWND dlg_ = NULLHANDLE;
  headless::EndNotes notes_;
  HQUEUE hq_ = NULLHANDLE;
  std::future<void> watcher_;
};

TEST_F(Watcher, PostsSessionIdZeroExtendedAndResultCodeSignExtended) {
  StartWatcher(hq_);
  // 40000 is above 32767, so a signed 16-bit reading would give -25536 instead. 0xffff must arrive
  // as -1, while 255 stays 255, which shows that the sign is taken from 16 bits and not from 8.
  platform::host::WriteTerminationElement(kTestQueue, 40000, 0xffff);
  platform::host::WriteTerminationElement(kTestQueue, 3, 0);
  platform::host::WriteTerminationElement(kTestQueue, 7, 255);
  ASSERT_TRUE(PumpUntilNotes(3));
  EXPECT_EQ(notes_.All(), (std::vector<Note>{{dlg_, 40000, -1}, {dlg_, 3, 0}, {dlg_, 7, 255}}));
}

TEST_F(Watcher, SkipsElementsWithoutDataOrWithOtherRequestValuesAndFreesTheirData) {
  StartWatcher(hq_);
  platform::testing::EnableCallLog(true);
  WriteRaw(0, false);
  WriteRaw(5, true);
  WriteRaw(399, false);
  // The one valid element goes in last: the queue is first in, first out, so its note means that
  // the three before it were already dealt with.
  platform::host::WriteTerminationElement(kTestQueue, 9, 1);
  ASSERT_TRUE(PumpUntilNotes(1));
  int frees = 0;
  // The count adds up over the polls, as each one takes the log anew. Two frees are due, for the
  // data of request 5 and of session 9, and the last may follow its note.
  ASSERT_TRUE(WaitUntil([&] {
    for (const auto& r : platform::testing::TakeCallLog())
      if (r.name == "DosFreeMem") ++frees;
    return frees >= 2;
  })) << "both data blocks are given back";
  platform::testing::EnableCallLog(false);
  EXPECT_EQ(notes_.All(), (std::vector<Note>{{dlg_, 9, 1}}));
}

TEST_F(Watcher, StopEndsItOnlyAfterEveryEarlierElementWasPosted) {
  StartWatcher(hq_);
  for (USHORT id = 1; id <= 3; ++id) platform::host::WriteTerminationElement(kTestQueue, id, id);
  ASSERT_EQ(DosWriteQueue(hq_, WATCHER_STOP, 0, nullptr, 0), NO_ERROR);
  // Written behind the stop element, so it must neither be posted nor taken out, whether or not
  // the watcher has ended by now.
  platform::host::WriteTerminationElement(kTestQueue, 4, 4);

  ASSERT_TRUE(WatcherEnded());
  platform::testing::PumpMessages();
  EXPECT_EQ(notes_.All(), (std::vector<Note>{{dlg_, 1, 1}, {dlg_, 2, 2}, {dlg_, 3, 3}}));

  // The element behind the stop element is still there, unread.
  REQUESTDATA request = {};
  ULONG cb = 0;
  PVOID data = nullptr;
  BYTE priority = 0;
  // DCWW_NOWAIT makes an empty queue fail the test at once instead of blocking it.
  ASSERT_EQ(DosReadQueue(hq_, &request, &cb, &data, 0, DCWW_NOWAIT, &priority, NULLHANDLE),
            NO_ERROR);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(static_cast<USHORT*>(data)[0], 4);
  DosFreeMem(data);
}

TEST_F(Watcher, StopElementWithDataIsFreedToo) {
  StartWatcher(hq_);
  platform::testing::EnableCallLog(true);
  WriteRaw(WATCHER_STOP, true);
  ASSERT_TRUE(WatcherEnded());
  // The watcher has ended, so the log is complete and needs no polling.
  auto log = platform::testing::TakeCallLog();
  platform::testing::EnableCallLog(false);
  EXPECT_TRUE(Called(log, "DosFreeMem"));
  EXPECT_TRUE(notes_.All().empty());
}

TEST_F(Watcher, FailedReadEndsIt) {
  StartWatcher(hq_);
  DosCloseQueue(hq_);
  EXPECT_TRUE(WatcherEnded()) << "closing the queue under a waiting watcher ends it";
  // Keeps TearDown from closing the old handle a second time.
  hq_ = NULLHANDLE;
}

TEST_F(Watcher, QueueThatWasNeverCreatedEndsItAtOnce) {
  StartWatcher(NULLHANDLE);
  EXPECT_TRUE(WatcherEnded());
}

// The launcher's own set-up: the watcher does not depend on the record,
// which WM_DESTROY frees even before the watcher has run.
TEST(WatcherSetUp, DialogDestroyedRightAfterItsSetUpLeavesTheWatcherSound) {
  headless::Session session;
  platform::testing::EnableCallLog(true);
  HWND dlg =
      WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, LauncherDlgProc, NULLHANDLE, DLG_LAUNCHER, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  WinDestroyWindow(dlg);
  int reads = 0;
  EXPECT_TRUE(WaitUntil([&] {
    for (const auto& r : platform::testing::TakeCallLog())
      if (r.name == "DosReadQueue") ++reads;
    return reads >= 1;
  })) << "the watcher ran";
  platform::testing::EnableCallLog(false);
}

}  // namespace
}  // namespace launcher_test

#endif
