// Radio buttons: BM_SETCHECK, user selection, and BM_QUERYCHECKINDEX on the
// three groups of the radio groups dialog.
#include <gtest/gtest.h>
#include <os2.h>

#include "headless_session.h"
#include "radio_groups_dialog.h"

namespace {

namespace ht = platform::testing;

// Each test gets its own session and a freshly loaded dialog, so no check mark carries over from
// one test to the next. The helpers reach a button by its id through the dialog.
class RadioButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg = radio_groups_dialog::Load();
    ASSERT_NE(dlg, NULLHANDLE);
  }
  // SHORT1FROMMR yields an unsigned 16-bit value, so the answer for a group without a checked
  // button arrives as 0xFFFF; the cast turns it into -1.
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
  EXPECT_EQ(Index(DID_RG_CIRCLE), -1);
  EXPECT_EQ(Index(DID_RG_NO), 0);
  EXPECT_EQ(Index(DID_RG_LEFT), -1);
}

TEST_F(RadioButtons, UserSelectionGivesEachShapeItsIndex) {
  // The "Answer" group box in the Shape group is no radio button: it does
  // not count.
  const ULONG* ids = radio_groups_dialog::kShapes;
  // The position in kShapes doubles as the expected index. The inner loop asks all seven buttons,
  // so a click that left the previous shape checked would fail here.
  for (SHORT i = 0; i < 7; ++i) {
    WinSendDlgItemMsg(dlg, ids[i], BM_CLICK, 0, 0);
    EXPECT_EQ(Index(DID_RG_CIRCLE), i) << ids[i];
    for (SHORT j = 0; j < 7; ++j) EXPECT_EQ(Checked(ids[j]), i == j) << ids[i] << " " << ids[j];
  }
}

TEST_F(RadioButtons, UserSelectionInTheOtherGroups) {
  struct Case {
    ULONG clicked;
    ULONG first;
    SHORT index;
  };
  // No is checked when the dialog loads, so Yes is clicked first; otherwise the click on No would
  // have nothing to change.
  for (const Case& c : {Case{DID_RG_YES, DID_RG_NO, 1}, Case{DID_RG_NO, DID_RG_NO, 0},
                        Case{DID_RG_RIGHT, DID_RG_LEFT, 1}, Case{DID_RG_LEFT, DID_RG_LEFT, 0}}) {
    WinSendDlgItemMsg(dlg, c.clicked, BM_CLICK, 0, 0);
    EXPECT_EQ(Index(c.first), c.index) << c.clicked;
  }
  // Each group keeps its own choice.
  EXPECT_EQ(Index(DID_RG_CIRCLE), -1);
}

// Checking an auto radio button by message unchecks its group, as a
// selection does; the other groups keep their choice.
TEST_F(RadioButtons, SetCheckOnAnAutoRadioButtonUnchecksTheRestOfItsGroup) {
  const std::vector<ULONG> shapes(std::begin(radio_groups_dialog::kShapes),
                                  std::end(radio_groups_dialog::kShapes));
  const std::vector<ULONG> answer{DID_RG_NO, DID_RG_YES};
  const std::vector<ULONG> leftRight{DID_RG_LEFT, DID_RG_RIGHT};
  struct Case {
    ULONG set;
    // A reference, so the vectors have to outlive the cases; that is why they are named locals
    // declared before the loop.
    const std::vector<ULONG>& group;
    SHORT index;
  };
  // Gives the Crescent case a checked shape to clear. Without it that case would count one checked
  // button even if nothing were unchecked.
  WinSendDlgItemMsg(dlg, DID_RG_TRIANGLE, BM_CLICK, 0, 0);
  for (const Case& c : {Case{DID_RG_YES, answer, 1}, Case{DID_RG_NO, answer, 0},
                        Case{DID_RG_RIGHT, leftRight, 1}, Case{DID_RG_LEFT, leftRight, 0},
                        Case{DID_RG_CRESCENT, shapes, 6}, Case{DID_RG_CIRCLE, shapes, 0}}) {
    Set(c.set, 1);
    EXPECT_EQ(Index(c.group[0]), c.index) << c.set;
    // The index names a single button, so it takes the count to show that no second one stayed
    // checked.
    int checked = 0;
    for (ULONG id : c.group) checked += Checked(id) ? 1 : 0;
    EXPECT_EQ(checked, 1) << c.set;
  }
  // The last case of each group set its first button, hence index 0 three times.
  EXPECT_EQ(Index(DID_RG_CIRCLE), 0) << "each group keeps its own choice";
  EXPECT_EQ(Index(DID_RG_NO), 0);
  EXPECT_EQ(Index(DID_RG_LEFT), 0);
  Set(DID_RG_NO, 0);
  EXPECT_EQ(Index(DID_RG_NO), -1) << "unchecking touches only the button itself";
}

TEST_F(RadioButtons, SetCheckZeroUnchecksEveryShape) {
  WinSendDlgItemMsg(dlg, DID_RG_CRESCENT, BM_CLICK, 0, 0);
  for (ULONG id : radio_groups_dialog::kShapes) Set(id, 0);
  EXPECT_EQ(Index(DID_RG_CIRCLE), -1);
}

TEST_F(RadioButtons, SelectionTellsTheOwner) {
  // Drops the messages recorded so far, so that the count below covers the click alone.
  headless::TakeMessages();
  WinSendDlgItemMsg(dlg, DID_RG_RIGHT, BM_CLICK, 0, 0);
  auto msgs = headless::TakeMessages({WM_CONTROL});
  ASSERT_EQ(msgs.size(), 1u);
  // The low word of mp1 is the button's id, the high word the notification code, here 1.
  EXPECT_EQ(msgs[0].mp1, ULONG{DID_RG_RIGHT} | (1u << 16));
}

TEST_F(RadioButtons, CheckMarkIsDrawn) {
  WinSendDlgItemMsg(dlg, DID_RG_STAR, BM_CLICK, 0, 0);
  // FindOnScreen gives a column and a row, with a negative column when the text is not on screen.
  EXPECT_GE(ht::FindOnScreen("(•) Star").first, 0);
  EXPECT_GE(ht::FindOnScreen("( ) Circle").first, 0);
  EXPECT_GE(ht::FindOnScreen("(•) No").first, 0);
}

}  // namespace
