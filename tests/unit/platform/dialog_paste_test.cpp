// Pasted text in a dialog: it goes into the entry field that has the
// focus as text, and nowhere else does any of it act as a key.
#include <gtest/gtest.h>
#include <os2.h>

#include <string>
#include <string_view>

#include "headless_session.h"
#include "test_dialog.h"
#include "testing/headless_display.h"

namespace {

namespace ht = platform::testing;

void Paste(std::string_view text) {
  for (char ch : text) {
    platform::display::InputEvent event;
    event.key = platform::display::Key::Char;
    event.text = std::string(1, ch);
    event.paste = true;
    platform::testing::CurrentHeadlessDisplay()->Inject(event);
  }
  ht::PumpMessages();
}

std::string FieldText(HWND dlg, ULONG id) {
  char text[260] = {};
  WinQueryDlgItemText(dlg, id, sizeof text, text);
  return text;
}

class DialogPaste : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg = test_dialog::Load();
    ASSERT_NE(dlg, NULLHANDLE);
    headless::TakeMessages();
  }
  headless::Session session;
  HWND dlg = NULLHANDLE;
};

TEST_F(DialogPaste, GoesIntoTheFocusedFieldAsText) {
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, DID_TEST_FIELD2));
  Paste("a b ~r");
  EXPECT_EQ(FieldText(dlg, DID_TEST_FIELD2), "a b ~r");
  EXPECT_EQ(FieldText(dlg, DID_TEST_FIELD1), "");
  EXPECT_TRUE(headless::TakeMessages({WM_COMMAND}).empty());
}

// Letters that are mnemonics ("r" of "~Run", "e" of "~Exit", "c" of
// "~Clear") would choose their button when typed outside an entry field.
TEST_F(DialogPaste, OutsideAnEntryFieldIsDropped) {
  for (ULONG id : {ULONG{DID_OK}, ULONG{DID_TEST_CHOICE1}, ULONG{DID_TEST_CHOICE3}}) {
    SCOPED_TRACE(id);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, id));
    Paste("rec ");
    EXPECT_TRUE(headless::TakeMessages({WM_COMMAND}).empty()) << "a pasted letter chose a button";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, id));
  }
}

}  // namespace
