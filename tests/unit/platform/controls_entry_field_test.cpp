// The entry field: editing keys, the text limit in bytes, UTF-8 characters,
// control characters, scrolling, and reading the text back.
#include <gtest/gtest.h>
#include <os2.h>

#include <string>

#include "headless_session.h"
#include "test_dialog.h"

namespace {

using platform::display::Key;
namespace ht = platform::testing;

class EntryField : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg = test_dialog::Load();
    ASSERT_NE(dlg, NULLHANDLE);
    field = WinWindowFromID(dlg, DID_TEST_FIELD1);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), field);
  }
  std::string Text(ULONG id = DID_TEST_FIELD1) {
    CHAR buf[600];
    WinQueryDlgItemText(dlg, id, sizeof buf, buf);
    return buf;
  }
  void Keys(std::initializer_list<Key> keys) {
    for (Key k : keys) ht::PressKey(k);
  }
  headless::Session session;
  HWND dlg = NULLHANDLE;
  HWND field = NULLHANDLE;
};

struct EditCase {
  const char* name;
  const char* typed;
  std::vector<Key> keys;
  const char* after;  // typed again after the keys
  const char* want;
};

class EntryFieldEditing : public EntryField, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EntryFieldEditing, KeysEditTheText) {
  const EditCase& c = GetParam();
  ht::TypeText(c.typed);
  for (Key k : c.keys) ht::PressKey(k);
  ht::TypeText(c.after);
  ht::PumpMessages();
  EXPECT_EQ(Text(), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EntryFieldEditing,
    ::testing::Values(
        EditCase{"Typing", "hello", {}, "", "hello"},
        EditCase{"Backspace", "hello", {Key::Backspace, Key::Backspace}, "", "hel"},
        EditCase{"LeftThenInsert", "helo", {Key::Left}, "l", "hello"},
        EditCase{"HomeThenType", "world", {Key::Home}, "a ", "a world"},
        EditCase{"HomeDelete", "xabc", {Key::Home, Key::Delete}, "", "abc"},
        EditCase{"EndAfterHome", "ab", {Key::Home, Key::End}, "c", "abc"},
        EditCase{"RightAtEndStays", "ab", {Key::Right, Key::Right}, "c", "abc"},
        EditCase{"BackspaceAtStartDoesNothing", "ab", {Key::Home, Key::Backspace}, "", "ab"},
        EditCase{"DeleteAtEndDoesNothing", "ab", {Key::Delete}, "", "ab"},
        EditCase{"InsertTogglesOverwrite", "abc", {Key::Home, Key::Insert}, "X", "Xbc"},
        EditCase{"BackspaceTakesAWholeUtf8Character", "aé", {Key::Backspace}, "", "a"},
        EditCase{"LeftStepsOverAWholeUtf8Character", "é€", {Key::Left, Key::Left}, "x", "xé€"},
        EditCase{"DeleteTakesAWholeUtf8Character",
                 "a€b",
                 {Key::Home, Key::Right, Key::Delete},
                 "",
                 "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryField, ControlCharactersAreNotInserted) {
  for (const char* ch : {"\t", "\x01", "\x1b", "\x7f", "\n"}) ht::PressChar(ch);
  ht::TypeText("ok");
  ht::PumpMessages();
  EXPECT_EQ(Text(), "ok");
}

TEST_F(EntryField, WithoutASetLimitAFieldTakes32Bytes) {
  HWND plain = test_dialog::Load(WinDefDlgProc);
  HWND other = WinWindowFromID(plain, DID_TEST_FIELD2);
  WinSetFocus(HWND_DESKTOP, other);
  int alarms = ht::AlarmCount();
  ht::TypeText(std::string(40, 'x'));
  ht::PumpMessages();
  CHAR buf[64];
  WinQueryDlgItemText(plain, DID_TEST_FIELD2, sizeof buf, buf);
  EXPECT_EQ(std::string(buf), std::string(32, 'x'));
  EXPECT_EQ(ht::AlarmCount(), alarms + 8);
}

TEST_F(EntryField, AKeyPastTheLimitIsRefusedWithTheAlarm) {
  int alarms = ht::AlarmCount();
  ht::TypeText(std::string(256, 'a'));
  ht::TypeText("b");
  ht::PumpMessages();
  EXPECT_EQ(Text(), std::string(256, 'a'));
  EXPECT_EQ(ht::AlarmCount(), alarms + 1);
  // Making room lets the next key in.
  ht::PressKey(Key::Backspace);
  ht::TypeText("c");
  ht::PumpMessages();
  EXPECT_EQ(Text(), std::string(255, 'a') + "c");
}

TEST_F(EntryField, AUtf8CharacterThatWouldPassTheLimitIsRefusedWhole) {
  int alarms = ht::AlarmCount();
  ht::TypeText(std::string(255, 'a'));
  ht::TypeText("é");  // two bytes, one byte of room
  ht::PumpMessages();
  EXPECT_EQ(Text(), std::string(255, 'a'));
  EXPECT_EQ(ht::AlarmCount(), alarms + 1);
  ht::TypeText("z");
  ht::PumpMessages();
  EXPECT_EQ(Text().size(), 256u);
}

TEST_F(EntryField, TheLimitCountsBytes) {
  WinSendDlgItemMsg(dlg, DID_TEST_FIELD1, EM_SETTEXTLIMIT, MPFROMSHORT(5), 0);
  ht::TypeText("€€");  // three bytes each
  ht::PumpMessages();
  EXPECT_EQ(Text(), "€");
}

TEST_F(EntryField, QueryCutsToTheBufferWithoutSplittingACharacter) {
  ht::TypeText("ab€");
  ht::PumpMessages();
  struct Case {
    LONG size;
    const char* want;
    LONG length;
  };
  for (const Case& c : {Case{10, "ab€", 5}, Case{6, "ab€", 5}, Case{5, "ab", 2}, Case{3, "ab", 2},
                        Case{2, "a", 1}, Case{1, "", 0}}) {
    CHAR buf[16];
    std::fill(std::begin(buf), std::end(buf), '#');
    EXPECT_EQ(WinQueryDlgItemText(dlg, DID_TEST_FIELD1, c.size, buf), c.length) << c.size;
    EXPECT_STREQ(buf, c.want) << c.size;
    EXPECT_EQ(buf[c.size], '#') << "wrote past the buffer of " << c.size;
  }
}

TEST_F(EntryField, SetTextReplacesAndIsCutToTheLimit) {
  EXPECT_TRUE(WinSetDlgItemText(dlg, DID_TEST_FIELD1, "abc"));
  EXPECT_EQ(Text(), "abc");
  EXPECT_TRUE(WinSetDlgItemText(dlg, DID_TEST_FIELD1, ""));
  EXPECT_EQ(Text(), "");
  WinSendDlgItemMsg(dlg, DID_TEST_FIELD3, EM_SETTEXTLIMIT, MPFROMSHORT(500), 0);
  EXPECT_TRUE(WinSetDlgItemText(dlg, DID_TEST_FIELD3, std::string(600, 'e').c_str()));
  EXPECT_EQ(Text(DID_TEST_FIELD3).size(), 500u);
  EXPECT_FALSE(WinSetDlgItemText(dlg, 4242, "x"));
}

TEST_F(EntryField, LongTextScrollsSoThatTheCaretStaysInView) {
  headless::CellRect r = headless::ScreenRectOf(field);
  std::string text;
  for (int i = 0; i < 60; ++i) text += static_cast<char>('A' + i % 26);
  ht::TypeText(text);
  ht::PumpMessages();
  platform::display::Screen screen = ht::CurrentScreen();
  ASSERT_TRUE(screen.caretVisible);
  EXPECT_EQ(screen.caretY, r.y);
  EXPECT_GE(screen.caretX, r.x);
  EXPECT_LT(screen.caretX, r.x + r.cx);
  // The end of the text is shown just before the caret.
  EXPECT_EQ(screen.At(screen.caretX - 1, r.y).ch, U'H');  // the 60th letter
  ht::PressKey(Key::Home);
  ht::PumpMessages();
  screen = ht::CurrentScreen();
  EXPECT_EQ(screen.caretX, r.x);
  EXPECT_EQ(screen.At(r.x, r.y).ch, U'A');
}

TEST_F(EntryField, AClickFocusesTheFieldAndPlacesTheCaret) {
  WinSetDlgItemText(dlg, DID_TEST_FIELD2, "abcdef");
  HWND other = WinWindowFromID(dlg, DID_TEST_FIELD2);
  headless::CellRect r = headless::ScreenRectOf(other);
  ht::Click(r.x + 3, r.y);
  ht::TypeText("X");
  ht::PumpMessages();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other);
  EXPECT_EQ(Text(DID_TEST_FIELD2), "abcXdef");
}

}  // namespace
