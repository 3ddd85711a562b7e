// Radio buttons: BM_SETCHECK, user selection, and BM_QUERYCHECKINDEX on the
// three groups of dialog 600.
#include <gtest/gtest.h>
#include <os2.h>

#include "headless_session.h"

namespace {

namespace ht = platform::testing;

class RadioButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg = headless::LoadLauncherDialog();
    ASSERT_NE(dlg, NULLHANDLE);
  }
  SHORT Index(ULONG first) {
    return static_cast<SHORT>(
        SHORT1FROMMR(WinSendDlgItemMsg(dlg, first, BM_QUERYCHECKINDEX, 0, 0)));
  }
  void Set(ULONG id, USHORT on) { WinSendDlgItemMsg(dlg, id, BM_SETCHECK, MPFROMSHORT(on), 0); }
  bool Checked(ULONG id) {
    return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, 0, 0)) != 0;
  }
  headless::Session session;
  HWND dlg = NULLHANDLE;
};

TEST_F(RadioButtons, FreshDialogHasOnlyNoChecked) {
  EXPECT_EQ(Index(604), -1);
  EXPECT_EQ(Index(614), 0);
  EXPECT_EQ(Index(612), -1);
}

TEST_F(RadioButtons, UserSelectionGivesEachTypeItsIndex) {
  // The "Foreground" group box in the Type group is no radio button: it
  // does not count.
  const ULONG ids[] = {604, 605, 606, 607, 608, 609, 610};
  for (SHORT i = 0; i < 7; ++i) {
    WinSendDlgItemMsg(dlg, ids[i], BM_CLICK, 0, 0);
    EXPECT_EQ(Index(604), i) << ids[i];
    for (SHORT j = 0; j < 7; ++j) EXPECT_EQ(Checked(ids[j]), i == j) << ids[i] << " " << ids[j];
  }
}

TEST_F(RadioButtons, UserSelectionInTheOtherGroups) {
  struct Case {
    ULONG clicked;
    ULONG first;
    SHORT index;
  };
  for (const Case& c :
       {Case{615, 614, 1}, Case{614, 614, 0}, Case{613, 612, 1}, Case{612, 612, 0}}) {
    WinSendDlgItemMsg(dlg, c.clicked, BM_CLICK, 0, 0);
    EXPECT_EQ(Index(c.first), c.index) << c.clicked;
  }
  // Each group keeps its own choice.
  EXPECT_EQ(Index(604), -1);
}

// Checking an auto radio button by message unchecks its group, as a
// selection does; the other groups keep their choice.
TEST_F(RadioButtons, SetCheckOnAnAutoRadioButtonUnchecksTheRestOfItsGroup) {
  const std::vector<ULONG> types{604, 605, 606, 607, 608, 609, 610};
  const std::vector<ULONG> foreground{614, 615};
  const std::vector<ULONG> method{612, 613};
  struct Case {
    ULONG set;
    const std::vector<ULONG>& group;
    SHORT index;
  };
  WinSendDlgItemMsg(dlg, 606, BM_CLICK, 0, 0);
  for (const Case& c : {Case{615, foreground, 1}, Case{614, foreground, 0}, Case{613, method, 1},
                        Case{612, method, 0}, Case{610, types, 6}, Case{604, types, 0}}) {
    Set(c.set, 1);
    EXPECT_EQ(Index(c.group[0]), c.index) << c.set;
    int checked = 0;
    for (ULONG id : c.group) checked += Checked(id) ? 1 : 0;
    EXPECT_EQ(checked, 1) << c.set;
  }
  EXPECT_EQ(Index(604), 0) << "each group keeps its own choice";
  EXPECT_EQ(Index(614), 0);
  EXPECT_EQ(Index(612), 0);
  Set(614, 0);
  EXPECT_EQ(Index(614), -1) << "unchecking touches only the button itself";
}

TEST_F(RadioButtons, SetCheckZeroUnchecksEveryType) {
  WinSendDlgItemMsg(dlg, 610, BM_CLICK, 0, 0);
  for (ULONG id = 604; id <= 610; ++id) Set(id, 0);
  EXPECT_EQ(Index(604), -1);
}

TEST_F(RadioButtons, SelectionTellsTheOwner) {
  headless::TakeMessages();
  WinSendDlgItemMsg(dlg, 613, BM_CLICK, 0, 0);
  auto msgs = headless::TakeMessages({WM_CONTROL});
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].mp1, 613u | (1u << 16));
}

TEST_F(RadioButtons, CheckMarkIsDrawn) {
  WinSendDlgItemMsg(dlg, 609, BM_CLICK, 0, 0);
  EXPECT_GE(ht::FindOnScreen("(•) Windows Seamless").first, 0);
  EXPECT_GE(ht::FindOnScreen("( ) Presentation Manager").first, 0);
  EXPECT_GE(ht::FindOnScreen("(•) No").first, 0);
}

}  // namespace
