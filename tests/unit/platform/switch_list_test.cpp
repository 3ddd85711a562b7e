// The window list: entries, the active one, lookups, and the bottom line,
// also when another thread changes it while the loop waits.
#include <gtest/gtest.h>
#include <os2.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "headless_session.h"
#include "test_dialog.h"

namespace {

namespace ht = platform::testing;

// Makes a visible entry that can be jumped to, with all other fields zero, idSession among them.
// The title and its terminator have to fit into szSwtitle, since strcpy doesn't check the length.
SWCNTRL Entry(const char* title, HWND hwnd, PID pid) {
  SWCNTRL swc;
  std::memset(&swc, 0, sizeof swc);
  swc.hwnd = hwnd;
  swc.idProcess = pid;
  swc.uchVisibility = SWL_VISIBLE;
  swc.fbJump = SWL_JUMPABLE;
  std::strcpy(swc.szSwtitle, title);
  return swc;
}

class WindowList : public ::testing::Test {
 protected:
  // Made anew for each test; the tests count entries from an empty list, so they remove what they
  // add.
  headless::Session session;
};

TEST_F(WindowList, AnEntryIsFoundByWindowOrProcessAndReadBack) {
  PID pid = static_cast<PID>(getpid());
  EXPECT_EQ(WinQuerySwitchHandle(NULLHANDLE, pid), NULLHANDLE);
  SWCNTRL swc = Entry("Quintrel", 0x1234, pid);
  HSWITCH h = WinAddSwitchEntry(&swc);
  ASSERT_NE(h, NULLHANDLE);
  // Each lookup leaves the other key at zero: the first finds the entry by its process alone, the
  // second by its window alone.
  EXPECT_EQ(WinQuerySwitchHandle(NULLHANDLE, pid), h);
  EXPECT_EQ(WinQuerySwitchHandle(0x1234, 0), h);
  SWCNTRL back;
  EXPECT_EQ(WinQuerySwitchEntry(h, &back), 0u);
  EXPECT_STREQ(back.szSwtitle, "Quintrel");
  EXPECT_EQ(back.uchVisibility, static_cast<ULONG>(SWL_VISIBLE));
  EXPECT_EQ(back.idProcess, pid);
  EXPECT_EQ(WinRemoveSwitchEntry(h), 0u);
  EXPECT_EQ(WinQuerySwitchHandle(NULLHANDLE, pid), NULLHANDLE);
  // After the removal the handle is dead: reading it and removing it again both return an error
  // instead of 0.
  EXPECT_NE(WinQuerySwitchEntry(h, &back), 0u);
  EXPECT_NE(WinRemoveSwitchEntry(h), 0u);
}

TEST_F(WindowList, TheBottomLineShowsVisibleEntriesAndTheActiveOne) {
  SWCNTRL a = Entry("Quintrel", 0, 1);
  SWCNTRL b = Entry("Probe", 0, 2);
  SWCNTRL hidden = Entry("Hidden", 0, 3);
  hidden.uchVisibility = SWL_INVISIBLE;
  HSWITCH ha = WinAddSwitchEntry(&a);
  HSWITCH hb = WinAddSwitchEntry(&b);
  HSWITCH hh = WinAddSwitchEntry(&hidden);
  auto list = ht::WindowList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].title, "Quintrel");
  // Nothing has been switched to yet, so the first visible entry added counts as the active one.
  EXPECT_TRUE(list[0].active);
  EXPECT_FALSE(list[1].active);

  auto lines = ht::ScreenLines();
  EXPECT_NE(lines.back().find("Quintrel"), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find("Probe"), std::string::npos);
  EXPECT_EQ(lines.back().find("Hidden"), std::string::npos);

  EXPECT_EQ(WinSwitchToProgram(hb), 0u);
  list = ht::WindowList();
  EXPECT_FALSE(list[0].active);
  EXPECT_TRUE(list[1].active);
  // The bottom line marks the active entry by its role and not by its text, so the cells under
  // both titles are compared after the switch.
  platform::display::Screen screen = ht::CurrentScreen();
  auto [x, y] = ht::FindOnScreen("Probe");
  EXPECT_EQ(y, screen.rows - 1);
  EXPECT_EQ(screen.At(x, y).role, platform::display::Role::WindowListActive);
  auto [qx, qy] = ht::FindOnScreen("Quintrel");
  EXPECT_EQ(screen.At(qx, qy).role, platform::display::Role::WindowList);

  // A handle that was never given out is refused with an error.
  EXPECT_NE(WinSwitchToProgram(0x4242), 0u);
  for (HSWITCH h : {ha, hb, hh}) WinRemoveSwitchEntry(h);
  EXPECT_TRUE(ht::WindowList().empty());
}

// Ten copies of one program read "sleep (1)" to "sleep (10)"; those the
// line has no room for are counted at its end.
TEST_F(WindowList, CopiesOfOneProgramAreToldApartAndTheLineCountsWhatItLeavesOut) {
  SWCNTRL own = Entry("Quintrel", 0, 1);
  // The launcher's entry is handles[0], so the copy with session id n is handles[n] and the loop
  // below can remove the copies from the lowest number up.
  std::vector<HSWITCH> handles{WinAddSwitchEntry(&own)};
  for (ULONG id = 1; id <= 10; ++id) {
    SWCNTRL swc = Entry("sleep", 0, static_cast<PID>(100 + id));
    swc.idSession = id;
    handles.push_back(WinAddSwitchEntry(&swc));
  }
  // Gives the bottom line and the number of copies it shows. The search goes on one character
  // after each hit, so every "sleep (" is counted once.
  auto shown = [] {
    std::string line = ht::ScreenLines().back();
    int count = 0;
    for (size_t at = line.find("sleep ("); at != std::string::npos;
         at = line.find("sleep (", at + 1))
      ++count;
    return std::make_pair(line, count);
  };
  // Removes one copy per round until the rest fit. If the first round shows 4 of the 10, left is 6
  // and the line must end its list with "…+6 ". After one removal 9 remain and the first one shown
  // must be "sleep (2)": the numbers stay with their entries and don't move up.
  for (int removed = 0;; ++removed) {
    auto [line, count] = shown();
    SCOPED_TRACE(line);
    EXPECT_NE(line.find(" Quintrel "), std::string::npos);
    EXPECT_EQ(line.find("Quintrel ("), std::string::npos) << "the launcher has no number";
    int left = 10 - removed - count;
    if (left == 0) {
      EXPECT_EQ(line.find("…"), std::string::npos);
      break;
    }
    EXPECT_NE(line.find(" sleep (" + std::to_string(removed + 1) + ") "), std::string::npos);
    EXPECT_NE(line.find("…+" + std::to_string(left) + " "), std::string::npos);
    // Stops the test before handles[11] could be read, should the line go on claiming that
    // something is left out.
    ASSERT_LT(removed, 10);
    WinRemoveSwitchEntry(handles[1 + removed]);
  }
  // Some of these are already gone; removing them again only returns an error, which is ignored
  // here.
  for (HSWITCH h : handles) WinRemoveSwitchEntry(h);
}

TEST_F(WindowList, ATitleWithoutTerminatorIsCutAtItsField) {
  SWCNTRL swc = Entry("", 0, 9);
  // Fills the whole field, so no zero byte ends the title. The list must still give a text shorter
  // than the field, without reading past it.
  std::memset(swc.szSwtitle, 'T', sizeof swc.szSwtitle);
  HSWITCH h = WinAddSwitchEntry(&swc);
  auto list = ht::WindowList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_LT(list[0].title.size(), sizeof swc.szSwtitle);
  WinRemoveSwitchEntry(h);
  EXPECT_EQ(WinAddSwitchEntry(nullptr), NULLHANDLE);
}

TEST_F(WindowList, ChangesFromAnotherThreadRedrawTheWaitingLoop) {
  HWND dlg = test_dialog::Load(WinDefDlgProc);
  std::thread worker;
  HSWITCH added = NULLHANDLE;
  ht::Script([&] {
    worker = std::thread([&] {
      SWCNTRL swc = Entry("From the reaper", 0, 77);
      added = WinAddSwitchEntry(&swc);
    });
    // Joined inside the step, so the entry is complete and added is written before the next step
    // runs, and the variable needs no lock.
    worker.join();
  });
  // The loop wakes for the redraw alone; then the check ends the dialog.
  ht::Script([&] {
    // Reads what the loop last put on the screen, so a list that changed without a redraw would
    // still show the old line and fail.
    auto lines = ht::LastPresentedScreen();
    std::string bottom;
    for (int x = 0; x < lines.cols; ++x)
      bottom += static_cast<char>(lines.At(x, lines.rows - 1).ch);
    EXPECT_NE(bottom.find("From the reaper"), std::string::npos) << bottom;
    WinDismissDlg(dlg, 3);
  });
  // The value given to WinDismissDlg comes back here, so 3 shows that the second step ran and
  // ended the loop.
  EXPECT_EQ(WinProcessDlg(dlg), 3u);
  WinRemoveSwitchEntry(added);
}

}  // namespace
