// Message queues, window handles and window words.
#include <gtest/gtest.h>
#include <os2.h>

#include <thread>

#include "headless_session.h"
#include "pm/system_post.h"
#include "test_dialog.h"

namespace {

// Posts numbered probe messages to a dialog in a headless session and checks which are accepted
// and in what order they arrive. The dialog's procedure writes each probe's number to a shared
// list, which the fixture clears before each test. Posted messages reach that list only once a
// message loop has run, so tests pump before they read it. Further tests cover the end of a queue,
// window handles used from other threads, window words and texts, and the alarm.
constexpr ULONG WM_PROBE = WM_USER + 1;

std::vector<ULONG> g_seen;

// Logs the probes alone, so the dialog's other messages do not disturb the counts, and passes each
// message on to the default procedure.
MRESULT EXPENTRY RecordParamProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PROBE) g_seen.push_back(LONGFROMMP(mp1));
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    dialog = test_dialog::Load(RecordParamProc);
    ASSERT_NE(dialog, NULLHANDLE);
  }
  // Being a member, the session exists before SetUp loads the dialog, which needs its message
  // queue.
  headless::Session session;
  HWND dialog = NULLHANDLE;
};

TEST_F(QueueTest, HoldsTheSizeAskedAndRefusesThe21stPost) {
  for (ULONG i = 0; i < 20; ++i)
    EXPECT_TRUE(WinPostMsg(dialog, WM_PROBE, MPFROMLONG(i), 0)) << "post " << i;
  // Nothing has been pumped so far, so the 20 earlier posts still fill the queue. The refused
  // number 20 must not turn up among the messages read below.
  EXPECT_FALSE(WinPostMsg(dialog, WM_PROBE, MPFROMLONG(20), 0));
  platform::testing::PumpMessages();
  ASSERT_EQ(g_seen.size(), 20u);
  for (ULONG i = 0; i < 20; ++i) EXPECT_EQ(g_seen[i], i);
  // Room again once the queue has been read.
  EXPECT_TRUE(WinPostMsg(dialog, WM_PROBE, MPFROMLONG(21), 0));
}

TEST_F(QueueTest, SystemPostsAreNeverRefusedAndKeepTheirOrder) {
  for (ULONG i = 0; i < 20; ++i) ASSERT_TRUE(WinPostMsg(dialog, WM_PROBE, MPFROMLONG(i), 0));
  // With the queue already full, 40 system posts go in on top of the 20 from the program. All 60
  // must come out in the order of posting, so the numbers run on from 0 to 59.
  for (ULONG i = 20; i < 60; ++i)
    EXPECT_TRUE(platform::pm::PostSystemMsg(dialog, WM_PROBE, MPFROMLONG(i), 0));
  // A program's post still finds the queue full.
  EXPECT_FALSE(WinPostMsg(dialog, WM_PROBE, MPFROMLONG(99), 0));
  platform::testing::PumpMessages();
  ASSERT_EQ(g_seen.size(), 60u);
  for (ULONG i = 0; i < 60; ++i) EXPECT_EQ(g_seen[i], i);
}

TEST_F(QueueTest, PostsFromAThreadWithoutQueueArriveAndWakeTheLoop) {
  // The loop blocks in WinProcessDlg; a thread without a message queue
  // posts, and the dialog ends when it sees the last post.
  static std::vector<ULONG>* seen = &g_seen;
  // Captures nothing, since only such a lambda converts to the plain function pointer a window
  // procedure is.
  auto proc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_PROBE) {
      seen->push_back(LONGFROMMP(mp1));
      // 9 is the last of the ten posts, numbered from 0, so no probe is left when the dialog ends.
      // The 7 comes back as the result of WinProcessDlg.
      if (LONGFROMMP(mp1) == 9) WinDismissDlg(hwnd, 7);
      return 0;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
  };
  HWND dlg = test_dialog::Load(proc);
  std::thread poster([dlg] {
    // A post refused because the queue is full is tried again until it is taken, so none is lost
    // and the order holds.
    for (ULONG i = 0; i < 10; ++i)
      while (!WinPostMsg(dlg, WM_PROBE, MPFROMLONG(i), 0)) std::this_thread::yield();
  });
  EXPECT_EQ(WinProcessDlg(dlg), 7u);
  // A std::thread must be joined before it is destroyed, or the program is terminated.
  poster.join();
  ASSERT_EQ(g_seen.size(), 10u);
  for (ULONG i = 0; i < 10; ++i) EXPECT_EQ(g_seen[i], i);
}

TEST_F(QueueTest, PostToSomethingThatIsNoWindowFails) {
  for (HWND bad : {HWND(0), HWND_DESKTOP, HWND(0x7777)})
    EXPECT_FALSE(WinPostMsg(bad, WM_PROBE, 0, 0)) << bad;
  // System posts pass the size limit, yet they too need a real window as their target.
  EXPECT_FALSE(platform::pm::PostSystemMsg(0x7777, WM_PROBE, 0, 0));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(session.hab)), PMERR_INVALID_HWND);
}

TEST(QueueLifetime, DestroyingTheQueueDestroysTheDialog) {
  headless::Session session;
  HWND dlg = test_dialog::Load();
  // Empties the record of what loading the dialog sent, so that the next take holds only what the
  // end of the queue causes.
  headless::TakeMessages();
  session.DestroyQueue();
  auto msgs = headless::TakeMessages({WM_DESTROY});
  std::vector<headless::Msg> expected{{dlg, WM_DESTROY, 0, 0}};
  EXPECT_MESSAGES(expected, msgs);
  EXPECT_FALSE(WinIsWindow(session.hab, dlg));
}

TEST(QueueLifetime, QueueOfDefaultSizeAndSecondQueueOfAThread) {
  platform::testing::InstallHeadlessDisplay(80, 24);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  EXPECT_NE(hmq, NULLHANDLE);
  // A thread has one queue: asking again returns the existing handle. One destroy therefore ends
  // it, and the second must fail.
  EXPECT_EQ(WinCreateMsgQueue(hab, 20), hmq);
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_FALSE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
}

TEST(Windows, HandlesWordsTextsAndOwnerProcess) {
  headless::Session session;
  HWND dlg = test_dialog::Load();
  ASSERT_NE(dlg, NULLHANDLE);
  // Real handles lie above the small special values such as HWND_TOP and HWND_BOTTOM, so the two
  // cannot be mixed up.
  EXPECT_GT(dlg, HWND_BOTTOM);
  EXPECT_EQ(WinQueryAnchorBlock(dlg), session.hab);

  EXPECT_EQ(WinQueryWindowULong(dlg, QWL_USER), 0u);
  EXPECT_TRUE(WinSetWindowULong(dlg, QWL_USER, 0xdeadbeef));
  EXPECT_EQ(WinQueryWindowULong(dlg, QWL_USER), 0xdeadbeefu);
  int local = 0;
  EXPECT_TRUE(WinSetWindowPtr(dlg, QWP_USER, &local));
  EXPECT_EQ(WinQueryWindowPtr(dlg, QWP_USER), &local);

  PID pid = 0;
  TID tid = 0;
  EXPECT_TRUE(WinQueryWindowProcess(dlg, &pid, &tid));
  EXPECT_EQ(pid, static_cast<PID>(getpid()));
  EXPECT_NE(tid, 0u);
  EXPECT_FALSE(WinQueryWindowProcess(0x7777, &pid, &tid));

  CHAR title[16];
  EXPECT_EQ(WinQueryWindowText(dlg, sizeof title, title), 11);
  EXPECT_STREQ(title, "TEST DIALOG");
  // The size includes the terminating zero: 5 bytes hold "TEST" and the zero, and the result
  // counts the 4 characters only.
  EXPECT_EQ(WinQueryWindowText(dlg, 5, title), 4);
  EXPECT_STREQ(title, "TEST");

  HWND item = WinWindowFromID(dlg, DID_TEST_FIELD1);
  EXPECT_TRUE(WinIsWindow(session.hab, item));
  EXPECT_TRUE(WinDestroyWindow(item));
  EXPECT_FALSE(WinIsWindow(session.hab, item));
  EXPECT_EQ(WinWindowFromID(dlg, DID_TEST_FIELD1), NULLHANDLE);
}

TEST(Windows, AlarmRingsTheBellAndIsCounted) {
  headless::Session session;
  int before = platform::testing::AlarmCount();
  int bells = platform::testing::BellCount();
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
  // Compared with the counts taken before, as earlier tests may have rung the alarm too.
  EXPECT_EQ(platform::testing::AlarmCount(), before + 1);
  EXPECT_EQ(platform::testing::BellCount(), bells + 1);
}

TEST(Windows, OtherThreadsSeeAWindowAndPostToIt) {
  headless::Session session;
  HWND dlg = test_dialog::Load();
  BOOL isWindow = FALSE;
  BOOL posted = FALSE;
  std::thread other([&] {
    // The other thread has no anchor block of its own, so it passes NULLHANDLE. Both results are
    // read only after the join, which makes the thread's writes visible here.
    isWindow = WinIsWindow(NULLHANDLE, dlg);
    posted = WinPostMsg(dlg, WM_NULL, 0, 0);
  });
  other.join();
  EXPECT_TRUE(isWindow);
  EXPECT_TRUE(posted);
  WinDestroyWindow(dlg);
  std::thread late([&] {
    isWindow = WinIsWindow(NULLHANDLE, dlg);
    posted = WinPostMsg(dlg, WM_NULL, 0, 0);
  });
  late.join();
  EXPECT_FALSE(isWindow);
  EXPECT_FALSE(posted);
}

TEST(Windows, LoadOfAMissingTemplateCreatesNothing) {
  headless::Session session;
  EXPECT_EQ(
      WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, headless::RecordingDlgProc, NULLHANDLE, 4242, nullptr),
      NULLHANDLE);
  // The dialog procedure was not called at all, so a failed load leaves nothing to clean up.
  EXPECT_TRUE(headless::TakeMessages().empty());
  // A failed load can be handed straight on: the null handle gives DID_ERROR at once and does not
  // wait for messages.
  EXPECT_EQ(WinProcessDlg(NULLHANDLE), static_cast<ULONG>(DID_ERROR));
}

}  // namespace
