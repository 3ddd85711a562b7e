// The keyboard and mouse interface of a dialog with radio groups: Tab
// order, arrows inside groups, Space, Enter, Escape and mnemonics, and
// clicks.
#include <gtest/gtest.h>
#include <os2.h>

#include "headless_session.h"
#include "pm/compositor.h"
#include "pm/window.h"
#include "pm/window_manager.h"
#include "radio_groups_dialog.h"

namespace {

using platform::display::Key;
namespace ht = platform::testing;

// Input goes in through the ht helpers and takes effect when messages are pumped. FocusId, Press
// and Commands pump first, whereas Checked and Text read the state as it is, so a test has to pump
// before it relies on them.
class DialogKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg = radio_groups_dialog::Load();
    ASSERT_NE(dlg, NULLHANDLE);
    // Loading the dialog may leave messages behind; they are dropped so that Commands reports what
    // the test itself caused.
    headless::TakeMessages();
  }
  // The id of the focused item after the keys so far.
  int FocusId() {
    ht::PumpMessages();
    auto* w = platform::pm::FindWindow(WinQueryFocus(HWND_DESKTOP));
    // -1 stands for no known window having the focus; it equals no id that the tests expect.
    return w == nullptr ? -1 : w->id;
  }
  // Each press is handled completely before the next one, since FocusId pumps. A row of calls
  // therefore gives the focus after every single step.
  int Press(Key key, bool shift = false) {
    ht::PressKey(key, false, shift);
    return FocusId();
  }
  bool Checked(ULONG id) {
    return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, 0, 0)) != 0;
  }
  // The result keeps the order of the ids passed in, so an expected list has to name them in that
  // order too.
  std::vector<ULONG> CheckedIn(const std::vector<ULONG>& ids) {
    std::vector<ULONG> out;
    for (ULONG id : ids)
      if (Checked(id)) out.push_back(id);
    return out;
  }
  // Taking the messages also removes them: a second call reports just the commands that came after
  // the first.
  std::vector<headless::Msg> Commands() {
    ht::PumpMessages();
    return headless::TakeMessages({WM_COMMAND});
  }
  // Builds the message a test expects: the command id in mp1 and its source in mp2, addressed to
  // the dialog.
  headless::Msg Command(ULONG id, ULONG source) {
    return headless::Msg{dlg, WM_COMMAND, id, source};
  }
  std::string Text(ULONG id) {
    CHAR buf[300];
    WinQueryDlgItemText(dlg, id, sizeof buf, buf);
    return buf;
  }
  headless::Session session;
  HWND dlg = NULLHANDLE;
};

// The source sits in the low word of mp2 and TRUE in the high word. The tests expect this same
// value whether a button is pressed by key or by mouse.
const ULONG kButtonSource = CMDSRC_PUSHBUTTON | (TRUE << 16);
const std::vector<ULONG> kShapes(std::begin(radio_groups_dialog::kShapes),
                                 std::end(radio_groups_dialog::kShapes));
const std::vector<ULONG> kAnswers = {DID_RG_NO, DID_RG_YES};

TEST_F(DialogKeys, FocusStartsAtTheFirstTabStop) { EXPECT_EQ(FocusId(), DID_RG_NAME); }

TEST_F(DialogKeys, TabVisitsTheTabStopsInTemplateOrderAndWraps) {
  std::vector<int> order;
  // There are ten stops, so the tenth press comes back to the name field where the focus began.
  // The shapes share one stop, as do Left and Right, while No and Yes are a stop each.
  for (int i = 0; i < 10; ++i) order.push_back(Press(Key::Tab));
  EXPECT_EQ(order, (std::vector<int>{DID_RG_FOLDER, DID_RG_NOTES, DID_RG_CIRCLE, DID_RG_NO,
                                     DID_RG_YES, 1, 2, DID_RG_EXIT, DID_RG_LEFT, DID_RG_NAME}));
}

TEST_F(DialogKeys, ShiftTabWalksBackAndWraps) {
  std::vector<int> order;
  for (int i = 0; i < 10; ++i) order.push_back(Press(Key::Tab, true));
  EXPECT_EQ(order, (std::vector<int>{DID_RG_LEFT, DID_RG_EXIT, 2, 1, DID_RG_YES, DID_RG_NO,
                                     DID_RG_CIRCLE, DID_RG_NOTES, DID_RG_FOLDER, DID_RG_NAME}));
  // The focus is back on the name field here, so BackTab has to do what Shift+Tab did in the first
  // round: wrap to Left.
  EXPECT_EQ(Press(Key::BackTab), DID_RG_LEFT);
}

TEST_F(DialogKeys, EnteringARadioGroupLandsOnItsCheckedButton) {
  WinSendDlgItemMsg(dlg, DID_RG_DIAMOND, BM_SETCHECK, MPFROMSHORT(1), 0);
  WinSendDlgItemMsg(dlg, DID_RG_RIGHT, BM_SETCHECK, MPFROMSHORT(1), 0);
  // Notes is the stop just before the shapes. Tab from there would reach Circle if Diamond were
  // not checked.
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, DID_RG_NOTES));
  EXPECT_EQ(Press(Key::Tab), DID_RG_DIAMOND);
  EXPECT_EQ(Press(Key::Tab), DID_RG_NO);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, DID_RG_NAME));
  // Walking backwards follows the same rule: the focus wraps from the name field to the checked
  // Right, not to Left.
  EXPECT_EQ(Press(Key::Tab, true), DID_RG_RIGHT);
}

TEST_F(DialogKeys, ArrowsInTheShapeGroupMoveWithoutChecking) {
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, DID_RG_CIRCLE));
  std::vector<int> order;
  // Seven steps from Circle pass the six other shapes and return to the start, which shows the
  // wrap at the end of the group.
  for (int i = 0; i < 7; ++i) order.push_back(Press(Key::Down));
  // The "Answer" group box falls into the group but cannot take the focus.
  EXPECT_EQ(order, (std::vector<int>{DID_RG_SQUARE, DID_RG_TRIANGLE, DID_RG_DIAMOND, DID_RG_HEXAGON,
                                     DID_RG_STAR, DID_RG_CRESCENT, DID_RG_CIRCLE}));
  // Up from the first shape wraps to the last. Left then steps back like Up, and Right forward
  // like Down.
  EXPECT_EQ(Press(Key::Up), DID_RG_CRESCENT);
  EXPECT_EQ(Press(Key::Left), DID_RG_STAR);
  EXPECT_EQ(Press(Key::Right), DID_RG_CRESCENT);
  EXPECT_TRUE(CheckedIn(kShapes).empty());
  // This reads the whole 32-bit result, so "none checked" must set all the bits and not just the
  // low word.
  EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dlg, DID_RG_CIRCLE, BM_QUERYCHECKINDEX, 0, 0)),
            0xffffffffu);
}

TEST_F(DialogKeys, ArrowsInTheAnswerGroupCheckTheButtonTheyLandOn) {
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, DID_RG_NO));
  EXPECT_EQ(Press(Key::Right), DID_RG_YES);
  EXPECT_EQ(CheckedIn(kAnswers), (std::vector<ULONG>{DID_RG_YES}));
  // The push buttons after them belong to the same group.
  EXPECT_EQ(Press(Key::Right), 1);
  EXPECT_EQ(Press(Key::Right), 2);
  EXPECT_EQ(Press(Key::Right), DID_RG_EXIT);
  // The fifth step wraps from Exit to No. Landing there checks No and thereby unchecks Yes, which
  // stayed checked while the focus crossed the push buttons.
  EXPECT_EQ(Press(Key::Right), DID_RG_NO);
  EXPECT_EQ(CheckedIn(kAnswers), (std::vector<ULONG>{DID_RG_NO}));
  EXPECT_TRUE(Commands().empty()) << "moving onto a push button does not press it";
}

TEST_F(DialogKeys, ArrowsInTheLeftRightGroupMoveWithoutChecking) {
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, DID_RG_LEFT));
  EXPECT_EQ(Press(Key::Down), DID_RG_RIGHT);
  EXPECT_EQ(Press(Key::Down), DID_RG_LEFT);
  EXPECT_TRUE(CheckedIn({DID_RG_LEFT, DID_RG_RIGHT}).empty());
}

TEST_F(DialogKeys, SpaceChecksTheFocusedRadioButtonAndUnchecksItsGroup) {
  // Gives Space a checked button to clear; with no shape checked, the test could not tell whether
  // the rest of the group is unchecked.
  WinSendDlgItemMsg(dlg, DID_RG_CIRCLE, BM_SETCHECK, MPFROMSHORT(1), 0);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, DID_RG_HEXAGON));
  ht::PressChar(" ");
  ht::PumpMessages();
  EXPECT_EQ(CheckedIn(kShapes), (std::vector<ULONG>{DID_RG_HEXAGON}));
  // Circle is 0, Square 1, Triangle 2, Diamond 3, so Hexagon is 4.
  EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dlg, DID_RG_CIRCLE, BM_QUERYCHECKINDEX, 0, 0)), 4u);
  // Other groups keep their choice.
  EXPECT_EQ(CheckedIn(kAnswers), (std::vector<ULONG>{DID_RG_NO}));
}

TEST_F(DialogKeys, EscapeReachesTheDialogAsTheCancelCommand) {
  ht::PressKey(Key::Escape);
  // Unlike a button's command, this one carries the accelerator as its source and zero in the high
  // word.
  std::vector<headless::Msg> want{Command(DID_CANCEL, CMDSRC_ACCELERATOR)};
  EXPECT_MESSAGES(want, Commands());
}

// One key press and the command it should give. The field ch is read just when key is Key::Char,
// so the other cases leave it empty.
struct PressCase {
  const char* name;
  ULONG focusId;  // 0: the first entry field
  Key key;
  const char* ch;
  bool alt;
  int command;  // -1: none
};

// Adds the parameter to the fixture, so every case runs on a newly loaded dialog with the focus on
// the name field.
class DialogPress : public DialogKeys, public ::testing::WithParamInterface<PressCase> {};

TEST_P(DialogPress, GivesTheButtonsCommand) {
  const PressCase& c = GetParam();
  if (c.focusId != 0) WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, c.focusId));
  if (c.key == Key::Char)
    ht::PressChar(c.ch, c.alt);
  else
    ht::PressKey(c.key, c.alt);
  // Stays empty for a case with command -1, which makes the comparison fail if any command
  // arrives.
  std::vector<headless::Msg> want;
  if (c.command >= 0) want.push_back(Command(c.command, kButtonSource));
  EXPECT_MESSAGES(want, Commands());
}

// The cases come in contrasting pairs: a plain "r" is text in a field but presses Run from a radio
// button, and Enter works on a push button but not in a field or on a radio button. The lambda
// turns the name into part of the test's name, so names must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogPress,
    ::testing::Values(PressCase{"AltRInField", 0, Key::Char, "r", true, 1},
                      PressCase{"AltUpperRInField", 0, Key::Char, "R", true, 1},
                      PressCase{"AltCInField", 0, Key::Char, "c", true, 2},
                      PressCase{"AltEInField", 0, Key::Char, "e", true, DID_RG_EXIT},
                      PressCase{"PlainRInFieldIsText", 0, Key::Char, "r", false, -1},
                      PressCase{"PlainROnRadio", DID_RG_SQUARE, Key::Char, "r", false, 1},
                      PressCase{"PlainEOnButton", 1, Key::Char, "e", false, DID_RG_EXIT},
                      PressCase{"LetterWithoutButton", DID_RG_SQUARE, Key::Char, "q", false, -1},
                      PressCase{"EnterOnRun", 1, Key::Enter, "", false, 1},
                      PressCase{"SpaceOnClear", 2, Key::Char, " ", false, 2},
                      PressCase{"EnterInFieldDoesNothing", 0, Key::Enter, "", false, -1},
                      PressCase{"EnterOnRadioDoesNothing", DID_RG_NO, Key::Enter, "", false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogKeys, PlainLetterInAFieldIsTypedNotPressed) {
  ht::PressChar("r");
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Text(DID_RG_NAME), "r");
}

// A push button pressed by its mnemonic leaves the focus where the user
// was typing: the next letters are text, not further mnemonics.
TEST_F(DialogKeys, AMnemonicPressesItsButtonWithoutMovingTheFocus) {
  // A command of 0 means that none is expected, as for Alt+X, which matches no button.
  struct Case {
    ULONG focusId;
    const char* ch;
    bool alt;
    ULONG command;
  };
  for (const Case& c :
       {Case{DID_RG_NAME, "x", true, 0}, Case{DID_RG_NAME, "r", true, 1},
        Case{DID_RG_NOTES, "C", true, 2}, Case{DID_RG_SQUARE, "e", false, DID_RG_EXIT},
        Case{DID_RG_YES, "r", true, 1}}) {
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, c.focusId));
    ht::PressChar(c.ch, c.alt);
    EXPECT_EQ(FocusId(), static_cast<int>(c.focusId)) << c.ch;
    auto commands = Commands();
    // Has to be an ASSERT: with an empty list, reading commands[0] below would be out of range.
    ASSERT_EQ(commands.size(), c.command != 0 ? 1u : 0u) << c.ch;
    if (c.command != 0) {
      EXPECT_EQ(commands[0].mp1, c.command);
    }
  }
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, DID_RG_NAME));
  ht::PressChar("r", true);
  // Had Alt+R moved the focus to Run, these letters would act as mnemonics instead of landing in
  // the field.
  ht::TypeText("sleep");
  EXPECT_EQ(Commands().size(), 1u) << "only the Alt+R";
  EXPECT_EQ(Text(DID_RG_NAME), "sleep");
}

TEST_F(DialogKeys, ClicksFocusAndSelect) {
  headless::ClickOn(WinWindowFromID(dlg, DID_RG_TRIANGLE));
  EXPECT_EQ(FocusId(), DID_RG_TRIANGLE);
  EXPECT_EQ(CheckedIn(kShapes), (std::vector<ULONG>{DID_RG_TRIANGLE}));
  headless::ClickOn(WinWindowFromID(dlg, DID_RG_YES));
  EXPECT_EQ(FocusId(), DID_RG_YES);
  EXPECT_EQ(CheckedIn(kAnswers), (std::vector<ULONG>{DID_RG_YES}));
  // Clears what the radio button clicks left, so that just the click on the push button is
  // compared.
  headless::TakeMessages();
  headless::ClickOn(WinWindowFromID(dlg, 2));
  // A mouse click does move the focus to the button, in contrast to a mnemonic.
  EXPECT_EQ(FocusId(), 2);
  std::vector<headless::Msg> want{Command(2, kButtonSource)};
  EXPECT_MESSAGES(want, Commands());
}

// Keys and mouse buttons that the dialog has no use for change nothing: no
// command, no focus moved, no text typed, no radio button chosen.
TEST_F(DialogKeys, KeysAndButtonsItDoesNotUseDoNothing) {
  ht::TypeText("abc");
  std::vector<ULONG> checked = CheckedIn(kShapes);
  for (Key key : {Key::PageUp, Key::PageDown, Key::F1, Key::F2, Key::F3, Key::F4, Key::F5, Key::F7,
                  Key::F8, Key::F9, Key::F10, Key::F11, Key::F12}) {
    // Each key is tried plain, with Alt, and with Shift.
    ht::PressKey(key);
    ht::PressKey(key, true, false);
    ht::PressKey(key, false, true);
  }
  auto [ex, ey] = ht::FindOnScreen("[ Exit ]");
  auto [rx, ry] = ht::FindOnScreen("Triangle");
  // Two columns past the bracket of "[ Exit ]" is the letter E, well within the button.
  for (auto [x, y] : {std::pair{ex + 2, ey}, std::pair{rx, ry}}) {
    ht::MouseButton(x, y, 2, true);
    ht::MouseButton(x, y, 2, false);
    ht::MouseButton(x, y, 3, true);
    ht::MouseButton(x, y, 3, false);
    // A release of the first button without a press before it must not press Exit either.
    ht::MouseButton(x, y, 1, false);
    ht::TurnWheel(x, y, 1);
    ht::TurnWheel(x, y, -1);
  }
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(FocusId(), DID_RG_NAME);
  EXPECT_EQ(Text(DID_RG_NAME), "abc");
  EXPECT_EQ(CheckedIn(kShapes), checked);
  // The first button still presses, once for its press and release.
  ht::MouseButton(ex + 2, ey, 1, true);
  ht::MouseButton(ex + 2, ey, 1, false);
  std::vector<headless::Msg> want{Command(DID_RG_EXIT, kButtonSource)};
  EXPECT_MESSAGES(want, Commands());
}

TEST_F(DialogKeys, AClickOnAStaticTextOrGroupBoxSelectsNothing) {
  // "Folder" is a static text and " Shape " the title of a group box; the spaces belong to the
  // title as drawn.
  auto [x, y] = ht::FindOnScreen("Folder");
  auto [bx, by] = ht::FindOnScreen(" Shape ");
  // Texts and group boxes let the click through to the dialog beneath.
  EXPECT_EQ(platform::pm::WindowAt(x, y), dlg);
  EXPECT_EQ(platform::pm::WindowAt(bx, by), dlg);
  ht::Click(x, y);
  ht::Click(bx, by);
  EXPECT_EQ(FocusId(), DID_RG_NAME);
  EXPECT_TRUE(CheckedIn(kShapes).empty());
}

// While the notice "Terminal too small" hides the dialog, neither keys nor
// clicks act on it; once the terminal is large enough they do again, from
// the first key after the resize.
TEST_F(DialogKeys, NothingReachesTheDialogThatTheSizeNoticeHides) {
  // The position is looked up now because the notice will cover the label after the resize.
  auto [ex, ey] = ht::FindOnScreen("[ Exit ]");
  ht::ResizeDisplay(60, 20);
  ht::PumpMessages();
  ht::PressChar("e", true);
  ht::PressKey(Key::Tab);
  ht::TypeText("abc");
  ht::PressKey(Key::Escape);
  ht::PressKey(Key::F6);
  ht::Click(ex + 2, ey);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(FocusId(), DID_RG_NAME);
  EXPECT_EQ(Text(DID_RG_NAME), "");
  // No messages are pumped between this resize and the next key, so the "x" has to arrive although
  // the dialog was hidden a moment before.
  ht::ResizeDisplay(80, 24);
  ht::TypeText("x");
  ht::PressChar("e", true);
  std::vector<headless::Msg> want{Command(DID_RG_EXIT, kButtonSource)};
  EXPECT_MESSAGES(want, Commands());
  // A lone "x" shows that the "abc" typed under the notice was discarded, not held back until the
  // dialog returned.
  EXPECT_EQ(Text(DID_RG_NAME), "x");
}

TEST_F(DialogKeys, FocusIsVisible) {
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 1));
  platform::display::Screen screen = ht::CurrentScreen();
  auto [x, y] = ht::FindOnScreen("[ Run ]");
  // The cell looked at is the opening bracket, so the focus colour has to cover the brackets as
  // well as the text.
  EXPECT_EQ(screen.At(x, y).role, platform::display::Role::ButtonFocused);
  auto [cx, cy] = ht::FindOnScreen("[ Clear ]");
  EXPECT_EQ(screen.At(cx, cy).role, platform::display::Role::Button);
  // The focus is on a push button, which has no place to type, so the caret is off.
  EXPECT_FALSE(screen.caretVisible);
}

}  // namespace
