// Message boxes: what they show, how they close, nesting, the focus when
// they close, and the dialog staying usable underneath.
#include <gtest/gtest.h>
#include <os2.h>

#include "headless_session.h"
#include "pm/window.h"
#include "test_dialog.h"
#include "testing/headless_display.h"

namespace {

using platform::display::Key;
namespace ht = platform::testing;

std::vector<std::string> Captions() {
  std::vector<std::string> out;
  for (const auto& box : ht::OpenMessageBoxes()) out.push_back(box.caption);
  return out;
}

int FocusId() {
  auto* w = platform::pm::FindWindow(WinQueryFocus(HWND_DESKTOP));
  return w == nullptr ? -1 : w->id;
}

class MessageBox : public ::testing::Test {
 protected:
  headless::Session session;
};

TEST_F(MessageBox, ShowsCaptionTextIconAndTheEnterButton) {
  ht::Script([] {
    auto boxes = ht::OpenMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Quintrel");
    EXPECT_EQ(boxes[0].text, "Program failed error 0x0002");
    EXPECT_EQ(boxes[0].style, static_cast<ULONG>(MB_ENTER | MB_ICONHAND));
    EXPECT_GE(ht::FindOnScreen("Program failed error 0x0002").first, 0);
    EXPECT_GE(ht::FindOnScreen("Quintrel").first, 0);
    auto [x, y] = ht::FindOnScreen("[ Enter ]");
    ASSERT_GE(x, 0);
    platform::display::Screen screen = ht::CurrentScreen();
    EXPECT_EQ(screen.At(x, y).role, platform::display::Role::ButtonFocused);
    EXPECT_TRUE(screen.At(x + 2, y).mnemonic);
    auto [ix, iy] = ht::FindOnScreen(" X ");
    ASSERT_GE(ix, 0);
    EXPECT_EQ(screen.At(ix + 1, iy).role, platform::display::Role::Icon);
    ht::PressKey(Key::Enter);
  });
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Program failed error 0x0002", "Quintrel", 0,
                          MB_ENTER | MB_ICONHAND),
            static_cast<ULONG>(MBID_ENTER));
  EXPECT_TRUE(ht::OpenMessageBoxes().empty());
  EXPECT_EQ(ht::FindOnScreen("Program failed").first, -1);
}

TEST_F(MessageBox, LongTextIsWrappedInsideTheScreen) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "word" + std::to_string(i) + " ";
  ht::Script([] {
    auto lines = ht::ScreenLines();
    int rows = 0;
    for (const auto& line : lines)
      if (line.find("word") != std::string::npos) ++rows;
    EXPECT_GE(rows, 3);
    EXPECT_GE(ht::FindOnScreen("word29").first, 0);
    ht::PressKey(Key::Enter);
  });
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.c_str(), "", 0, MB_ENTER);
}

struct CloseCase {
  const char* name;
  ULONG style;
  std::vector<std::function<void()>> keys;
  ULONG result;
};

class MessageBoxClose : public MessageBox, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MessageBoxClose, GivesTheButtonsResult) {
  for (const auto& key : GetParam().keys) ht::Script(key);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "text", "caption", 0, GetParam().style),
            GetParam().result);
}

void Enter() { ht::PressKey(Key::Enter); }
void Escape() { ht::PressKey(Key::Escape); }
void Space() { ht::PressChar(" "); }
void Tab() { ht::PressKey(Key::Tab); }
void ClickLabel(const char* label) {
  auto [x, y] = ht::FindOnScreen(label);
  ASSERT_GE(x, 0) << label;
  ht::Click(x, y);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MessageBoxClose,
    ::testing::Values(
        CloseCase{"EnterKey", MB_ENTER, {Enter}, MBID_ENTER},
        CloseCase{"SpaceKey", MB_ENTER, {Space}, MBID_ENTER},
        CloseCase{"ClickOnEnter", MB_ENTER, {[] { ClickLabel("[ Enter ]"); }}, MBID_ENTER},
        CloseCase{"EscapeWithOneButton", MB_ENTER | MB_ICONHAND, {Escape}, MBID_ENTER},
        CloseCase{"OkBox", MB_OK, {Enter}, MBID_OK},
        CloseCase{"EscapeGivesCancel", MB_OKCANCEL, {Escape}, MBID_CANCEL},
        CloseCase{"TabToCancel", MB_OKCANCEL, {Tab, Enter}, MBID_CANCEL},
        CloseCase{"MnemonicNo", MB_YESNO, {[] { ht::PressChar("n"); }}, MBID_NO},
        CloseCase{"EscapeIgnoredWithoutCancel", MB_YESNO, {Escape, Enter}, MBID_YES},
        CloseCase{
            "ClickRetry", MB_ABORTRETRYIGNORE, {[] { ClickLabel("[ Retry ]"); }}, MBID_RETRY}),
    [](const auto& info) { return std::string(info.param.name); });

// A dialog that opens a box "one" on Run and a box "two" on a posted
// WM_USER, and ends on Exit: the results land in `results`, in the order
// the calls return.
std::vector<std::pair<std::string, ULONG>> g_results;

MRESULT EXPENTRY NestingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 1) {
    g_results.emplace_back("one", WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "first", "one", 0,
                                                MB_ENTER | MB_ICONHAND));
    return 0;
  }
  if (msg == WM_USER) {
    g_results.emplace_back("two",
                           WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "second", "two", 0, MB_ENTER));
    return 0;
  }
  return test_dialog::ExitEndsTheDialog(hwnd, msg, mp1, mp2);
}

class NestedBoxes : public MessageBox {
 protected:
  void SetUp() override {
    g_results.clear();
    dlg = test_dialog::Load(NestingProc);
    ASSERT_NE(dlg, NULLHANDLE);
  }
  HWND dlg = NULLHANDLE;
};

TEST_F(NestedBoxes, ABoxOpensOnTopOfABoxAndFocusReturnsDownTheStack) {
  ht::Script([] { ht::PressChar("r", true); });
  ht::Script([&] {
    EXPECT_EQ(Captions(), (std::vector<std::string>{"one"}));
    EXPECT_EQ(FocusId(), MBID_ENTER);
    // The dialog's messages are handled inside the box's loop.
    WinPostMsg(dlg, WM_USER, 0, 0);
  });
  ht::Script([] {
    EXPECT_EQ(Captions(), (std::vector<std::string>{"two", "one"}));
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    EXPECT_EQ(ht::OpenMessageBoxes()[0].hwnd, platform::pm::TopLevelOf(focus));
    ht::PressKey(Key::Enter);
  });
  ht::Script([] {
    EXPECT_EQ(Captions(), (std::vector<std::string>{"one"}));
    EXPECT_EQ(platform::pm::TopLevelOf(WinQueryFocus(HWND_DESKTOP)),
              ht::OpenMessageBoxes()[0].hwnd);
    ht::PressKey(Key::Enter);
  });
  ht::Script([&] {
    EXPECT_TRUE(Captions().empty());
    // Back to the control of the dialog that had the focus: the field,
    // where the mnemonic left it.
    EXPECT_EQ(FocusId(), DID_TEST_FIELD1);
    ht::PressChar("e", true);
  });
  EXPECT_EQ(WinProcessDlg(dlg), 1u);
  std::vector<std::pair<std::string, ULONG>> want{{"two", MBID_ENTER}, {"one", MBID_ENTER}};
  EXPECT_EQ(g_results, want);
}

// Windows wholly beneath others are left out when the screen is composed:
// what still shows of a covered window is painted, and a box comes back
// when the box above it closes.
TEST_F(NestedBoxes, WhatShowsOfEachWindowIsPaintedAsTheStackChanges) {
  auto shown = [](std::string_view text) { return ht::FindOnScreen(text).first >= 0; };
  ht::Script([] { ht::PressChar("r", true); });
  ht::Script([&] {
    EXPECT_TRUE(shown("first"));
    WinPostMsg(dlg, WM_USER, 0, 0);
  });
  ht::Script([&] {
    EXPECT_TRUE(shown("second"));
    EXPECT_TRUE(shown(test_dialog::kTitle)) << "the dialog's title, beside the boxes";
    ht::PressKey(Key::Enter);
  });
  ht::Script([&] {
    EXPECT_TRUE(shown("first"));
    EXPECT_FALSE(shown("second"));
    ht::PressKey(Key::Enter);
  });
  ht::Script([&] {
    EXPECT_FALSE(shown("first"));
    EXPECT_TRUE(shown("Fields"));
    ht::PressChar("e", true);
  });
  EXPECT_EQ(WinProcessDlg(dlg), 1u);
}

TEST_F(NestedBoxes, TheDialogStaysUsableWhileABoxIsUp) {
  HWND box = NULLHANDLE;
  ht::Script([] { ht::PressChar("r", true); });
  ht::Script([&] {
    box = ht::OpenMessageBoxes().at(0).hwnd;
    EXPECT_EQ(ht::ActiveWindow(), box);
    // F6 reaches the dialog from the keyboard, and back.
    ht::PressKey(Key::F6);
  });
  ht::Script([&] {
    EXPECT_EQ(ht::ActiveWindow(), dlg);
    ht::PressKey(Key::F6);
  });
  ht::Script([&] {
    EXPECT_EQ(ht::ActiveWindow(), box);
    // A click on the dialog activates it and reaches the field.
    headless::ClickOn(WinWindowFromID(dlg, DID_TEST_FIELD2));
    ht::TypeText("abc");
  });
  ht::Script([&] {
    EXPECT_EQ(ht::ActiveWindow(), dlg);
    CHAR text[16];
    WinQueryDlgItemText(dlg, DID_TEST_FIELD2, sizeof text, text);
    EXPECT_STREQ(text, "abc");
    // The dialog now covers the box; F6 brings the box back.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"one"}));
    ht::PressKey(Key::F6);
  });
  ht::Script([&] {
    EXPECT_EQ(ht::ActiveWindow(), box);
    ClickLabel("[ Enter ]");
  });
  ht::Script([&] {
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(FocusId(), DID_TEST_FIELD2);
    ht::PressChar("e", true);
  });
  EXPECT_EQ(WinProcessDlg(dlg), 1u);
  ASSERT_EQ(g_results.size(), 1u);
  EXPECT_EQ(g_results[0].second, static_cast<ULONG>(MBID_ENTER));
}

// A box that arrives while the user types (here box "two", posted as a
// report would be) is shown at once but leaves the rest of the word to the
// field; a key that is not typing, or a pause in the typing, gives it the
// focus. A box that answers the user's own command takes the focus at once.
TEST_F(NestedBoxes, ABoxThatArrivesWhileTheUserTypesLeavesTheKeysToTheField) {
  platform::testing::CurrentHeadlessDisplay()->SetTypingPause(60000);
  auto text = [&] {
    CHAR buf[64];
    WinQueryDlgItemText(dlg, DID_TEST_FIELD1, sizeof buf, buf);
    return std::string(buf);
  };
  ht::Script([] { ht::TypeText("/usr/b"); });
  ht::Script([&] { WinPostMsg(dlg, WM_USER, 0, 0); });
  ht::Script([&] {
    EXPECT_EQ(Captions(), (std::vector<std::string>{"two"}));
    EXPECT_GE(ht::FindOnScreen("second").first, 0) << "shown at once";
    EXPECT_EQ(ht::ActiveWindow(), dlg);
    ht::TypeText("in/slee");
  });
  ht::Script([&] {
    EXPECT_EQ(text(), "/usr/bin/slee");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"two"}));
    EXPECT_EQ(FocusId(), DID_TEST_FIELD1);
    ht::PressKey(Key::Enter);  // not typing: the box takes the focus and the key
  });
  ht::Script([&] {
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(FocusId(), DID_TEST_FIELD1);
    EXPECT_EQ(text(), "/usr/bin/slee");
    ht::TypeText("p");
  });
  ht::Script([&] { WinPostMsg(dlg, WM_USER, 0, 0); });
  ht::Script([&] {
    EXPECT_EQ(ht::ActiveWindow(), dlg);
    platform::testing::CurrentHeadlessDisplay()->SetTypingPause(0);  // the typing pauses
  });
  ht::Script([&] {
    ASSERT_EQ(Captions(), (std::vector<std::string>{"two"}));
    EXPECT_EQ(ht::ActiveWindow(), ht::OpenMessageBoxes()[0].hwnd);
    EXPECT_EQ(FocusId(), MBID_ENTER);
    ht::PressKey(Key::Enter);
  });
  ht::Script([&] {
    EXPECT_EQ(text(), "/usr/bin/sleep");
    platform::testing::CurrentHeadlessDisplay()->SetTypingPause(60000);
    ht::TypeText("x");
    ht::PressChar("r", true);  // the user's own command: its box is answered at once
  });
  ht::Script([&] {
    EXPECT_EQ(Captions(), (std::vector<std::string>{"one"}));
    EXPECT_EQ(FocusId(), MBID_ENTER);
    ht::PressKey(Key::Enter);
  });
  ht::Script([] { ht::PressChar("e", true); });
  EXPECT_EQ(WinProcessDlg(dlg), 1u);
  std::vector<std::pair<std::string, ULONG>> want{
      {"two", MBID_ENTER}, {"two", MBID_ENTER}, {"one", MBID_ENTER}};
  EXPECT_EQ(g_results, want);
}

TEST_F(NestedBoxes, BoxesClosedOutOfOrderReturnAsTheNestingUnwinds) {
  ht::Script([] { ht::PressChar("r", true); });
  ht::Script([&] { WinPostMsg(dlg, WM_USER, 0, 0); });
  ht::Script([] {
    // Close the lower box first: activate it and press its button.
    ASSERT_EQ(Captions(), (std::vector<std::string>{"two", "one"}));
    ht::PressKey(Key::F6);  // the dialog
    ht::PressKey(Key::F6);  // box one
  });
  ht::Script([] {
    ASSERT_EQ(Captions().at(0), "one");
    ht::PressKey(Key::Enter);
  });
  ht::Script([] {
    EXPECT_EQ(Captions(), (std::vector<std::string>{"two"}));
    EXPECT_TRUE(g_results.empty()) << "box one's call returns only after box two's";
    ht::PressKey(Key::Enter);
  });
  ht::Script([] {
    EXPECT_TRUE(Captions().empty());
    ht::PressChar("e", true);
  });
  EXPECT_EQ(WinProcessDlg(dlg), 1u);
  std::vector<std::pair<std::string, ULONG>> want{{"two", MBID_ENTER}, {"one", MBID_ENTER}};
  EXPECT_EQ(g_results, want);
}

// Whose box it is decides whether the dialog under it can be used: a box
// owned by the desktop leaves it usable; a box owned by the dialog (or one
// of its controls) keeps clicks and keys from it until the box closes.
struct OwnerCase {
  const char* name;
  bool ownedByDialog;
};

class BoxOwner : public MessageBox, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(BoxOwner, DecidesWhetherTheDialogTakesInputWhileTheBoxIsUp) {
  HWND dlg = test_dialog::Load();
  ASSERT_NE(dlg, NULLHANDLE);
  HWND owner = GetParam().ownedByDialog ? WinWindowFromID(dlg, DID_TEST_FIELD1) : HWND_DESKTOP;
  HWND field = WinWindowFromID(dlg, DID_TEST_FIELD2);
  ht::Script([&] {
    headless::ClickOn(field);
    ht::TypeText("abc");
  });
  ht::Script([&] {
    CHAR text[16];
    WinQueryDlgItemText(dlg, DID_TEST_FIELD2, sizeof text, text);
    if (GetParam().ownedByDialog) {
      EXPECT_STREQ(text, "");
      HWND box = ht::OpenMessageBoxes().at(0).hwnd;
      EXPECT_EQ(ht::ActiveWindow(), box);
      ht::PressKey(Key::F6);  // the disabled dialog is passed over
      EXPECT_EQ(ht::ActiveWindow(), box);
    } else {
      EXPECT_STREQ(text, "abc");
      ht::PressKey(Key::F6);  // back to the box
    }
    ht::PressKey(Key::Enter);
  });
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "text", "", 0, MB_ENTER),
            static_cast<ULONG>(MBID_ENTER));
  // Once the box is gone the dialog takes input again (the click puts the
  // cursor at the start of the field).
  headless::ClickOn(field);
  ht::TypeText("x");
  ht::PumpMessages();
  CHAR text[16];
  WinQueryDlgItemText(dlg, DID_TEST_FIELD2, sizeof text, text);
  EXPECT_EQ(std::string(text), GetParam().ownedByDialog ? "x" : "xabc");
}

INSTANTIATE_TEST_SUITE_P(Owners, BoxOwner,
                         ::testing::Values(OwnerCase{"Desktop", false}, OwnerCase{"Dialog", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBox, AScriptThatRunsOutEndsTheLoopInsteadOfHanging) {
  platform::testing::InstallHeadlessDisplay(80, 24, 200);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "nobody answers", "", 0, MB_ENTER),
            static_cast<ULONG>(MBID_ERROR));
  EXPECT_TRUE(ht::IdleLimitReached());
  // Put a fresh display back so that the session's own check passes.
  platform::testing::InstallHeadlessDisplay(80, 24);
}

}  // namespace
