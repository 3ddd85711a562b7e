// The entry field: editing keys, the text limit in bytes, UTF-8 characters,
// control characters, scrolling, reading the text back, and the selection
// (made with Shift, replaced, deleted, copied).
#include <gtest/gtest.h>
#include <os2.h>

#include <string>

#include "headless_session.h"
#include "pm/clipboard.h"
#include "test_dialog.h"
#include "testing/headless_display.h"

namespace {

using platform::display::Key;
namespace ht = platform::testing;

// Each test runs in its own fixture object, so it starts with a new headless session and a newly
// loaded dialog, and no text, limit or focus set by one test reaches the next. The session is a
// member, so it already exists when SetUp makes its first window call. The two handles are plain
// values and stay NULLHANDLE until SetUp fills them.
class EntryField : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg = test_dialog::Load();
    ASSERT_NE(dlg, NULLHANDLE);
    field = WinWindowFromID(dlg, DID_TEST_FIELD1);
    // Typed keys go to whichever window has the focus, so the tests can type without focusing the
    // field first only because this holds. A failed ASSERT in SetUp also keeps the test body from
    // running.
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), field);
  }
  std::string Text(ULONG id = DID_TEST_FIELD1) {
    // The buffer bounds what can be read back: at most 599 bytes and the closing null. That leaves
    // room for the longest text expected here, 500 bytes, and for seeing that a text came out
    // longer than it should.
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

// One row of the editing table: `typed` goes in first, then `keys` one by one, then `after`, and
// the field must end up holding `want`. Since the caret is not queried, the place where `after`
// lands is what shows where the keys left it.
struct EditCase {
  const char* name;
  const char* typed;
  std::vector<Key> keys;
  const char* after;  // typed again after the keys
  const char* want;
};

// EntryField already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class EntryFieldEditing : public EntryField, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EntryFieldEditing, KeysEditTheText) {
  const EditCase& c = GetParam();
  ht::TypeText(c.typed);
  for (Key k : c.keys) ht::PressKey(k);
  ht::TypeText(c.after);
  // The messages are pumped before the text is read, so that the field has handled the input by
  // then. The other tests keep the same order.
  ht::PumpMessages();
  EXPECT_EQ(Text(), c.want);
}

// In "LeftThenInsert" the caret goes from the end of "helo" to before the "o", so the "l" typed
// next makes "hello". The UTF-8 rows mix characters of one, two and three bytes: stepping by
// bytes, two Lefts from the end of "é€" would stop inside the "€" instead of at the start. Each
// name becomes part of a test's name, so it must be unique and made of letters, digits and
// underscores only.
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
  // These are sent as characters, not as keys such as Key::Backspace. "\x7f" lies above the
  // printable ASCII range, so a check for codes below the space alone would let it in. The "ok"
  // typed afterwards shows that the field still takes ordinary text.
  for (const char* ch : {"\t", "\x01", "\x1b", "\x7f", "\n"}) ht::PressChar(ch);
  ht::TypeText("ok");
  ht::PumpMessages();
  EXPECT_EQ(Text(), "ok");
}

TEST_F(EntryField, WithoutASetLimitAFieldTakes32Bytes) {
  // A second dialog, run by the default dialog procedure, gives a field on which this test sets no
  // limit. The focus has to be moved there, since it is where the typing goes.
  HWND plain = test_dialog::Load(WinDefDlgProc);
  HWND other = WinWindowFromID(plain, DID_TEST_FIELD2);
  WinSetFocus(HWND_DESKTOP, other);
  int alarms = ht::AlarmCount();
  ht::TypeText(std::string(40, 'x'));
  ht::PumpMessages();
  CHAR buf[64];
  WinQueryDlgItemText(plain, DID_TEST_FIELD2, sizeof buf, buf);
  EXPECT_EQ(std::string(buf), std::string(32, 'x'));
  // One alarm for each refused key: 40 typed less 32 taken leaves 8.
  EXPECT_EQ(ht::AlarmCount(), alarms + 8);
}

TEST_F(EntryField, AKeyPastTheLimitIsRefusedWithTheAlarm) {
  // Alarms are compared with the count taken before the typing, so only those raised by this
  // test's own keys matter.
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
  // 255 + 2 = 257 bytes would pass the limit of 256. The refusal counts once for the character,
  // not once for each byte, and it leaves the last byte free, which the "z" below then fills.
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
  // The first "€" takes 3 of the 5 bytes and the second would need 6. A limit counted in
  // characters would have let both in.
  ht::TypeText("€€");  // three bytes each
  ht::PumpMessages();
  EXPECT_EQ(Text(), "€");
}

// The size includes the closing null, and the returned length does not. Size 6 just holds the 5
// bytes of "ab€" and the null. Size 5 leaves room for 4 bytes, which would end two bytes into the
// "€", so the whole character is left out and the length is 2. Size 1 has room for the null alone.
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
    // The filler makes a stray write visible: the byte at index `size`, the first one past the
    // buffer as the call was told of it, must still be '#'. The sizes stay below 16, so that index
    // lies inside the real array.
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
  // Text that is set is cut to the limit and the call still succeeds, whereas a typed key past the
  // limit is refused. Only the unknown id below makes the call fail.
  EXPECT_TRUE(WinSetDlgItemText(dlg, DID_TEST_FIELD3, std::string(600, 'e').c_str()));
  EXPECT_EQ(Text(DID_TEST_FIELD3).size(), 500u);
  EXPECT_FALSE(WinSetDlgItemText(dlg, 4242, "x"));
}

TEST_F(EntryField, LongTextScrollsSoThatTheCaretStaysInView) {
  headless::CellRect r = headless::ScreenRectOf(field);
  std::string text;
  // The letters repeat after Z, so the last one, at i = 59, is 'A' + 59 % 26 = 'A' + 7, an "H".
  for (int i = 0; i < 60; ++i) text += static_cast<char>('A' + i % 26);
  ht::TypeText(text);
  ht::PumpMessages();
  platform::display::Screen screen = ht::CurrentScreen();
  ASSERT_TRUE(screen.caretVisible);
  EXPECT_EQ(screen.caretY, r.y);
  EXPECT_GE(screen.caretX, r.x);
  // The bound is strict because the caret needs a cell of its own inside the field, one past the
  // last letter.
  EXPECT_LT(screen.caretX, r.x + r.cx);
  // The end of the text is shown just before the caret.
  EXPECT_EQ(screen.At(screen.caretX - 1, r.y).ch, U'H');  // the 60th letter
  // Home must scroll the view back as well as move the caret: the first letter is again in the
  // field's first cell, with the caret on it.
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
  // Three cells in from the left edge is the gap between "c" and "d", where the "X" must go. No
  // WinSetFocus is called here, so the focus checked below can only have come from the click.
  ht::Click(r.x + 3, r.y);
  ht::TypeText("X");
  ht::PumpMessages();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other);
  EXPECT_EQ(Text(DID_TEST_FIELD2), "abcXdef");
}

// A key with the modifiers held.
enum class Held { None, Shift, Ctrl };
// The modifier defaults to none, so {Key::Home} in the tables is the bare key. A stroke carries
// one modifier at most.
struct Stroke {
  Key key;
  Held held = Held::None;
};

// Injects the key event itself in order to set the modifier flags. It needs a live session, such
// as the fixture's, for there to be a current headless display.
void Press(const Stroke& stroke) {
  platform::display::InputEvent ev;
  ev.key = stroke.key;
  ev.shift = stroke.held == Held::Shift;
  ev.ctrl = stroke.held == Held::Ctrl;
  platform::testing::CurrentHeadlessDisplay()->Inject(ev);
}

Stroke Shift(Key key) { return {key, Held::Shift}; }
constexpr Stroke kCopy{Key::Insert, Held::Ctrl};

// Rows work as in EditCase, with strokes that can hold a modifier and with a check of the
// clipboard added.
struct SelectionCase {
  const char* name;
  const char* typed;
  std::vector<Stroke> strokes;
  const char* after;  // typed again after the keys
  const char* want;
  const char* clipboard;  // what the launcher's clipboard holds at the end
};

class EntryFieldSelection : public EntryField,
                            public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(EntryFieldSelection, ShiftSelectsAndTheNextEditActsOnTheSelection) {
  const SelectionCase& c = GetParam();
  // A known word is put on the clipboard first, so a row that must not copy can prove it by still
  // finding "kept", and the paste row has something to insert.
  platform::pm::SetClipboardText("kept");
  int alarms = ht::AlarmCount();
  ht::TypeText(c.typed);
  for (const Stroke& stroke : c.strokes) Press(stroke);
  ht::TypeText(c.after);
  ht::PumpMessages();
  EXPECT_EQ(Text(), c.want);
  EXPECT_EQ(platform::pm::ClipboardText(), c.clipboard);
  // No row may raise the alarm, not even Ctrl+Insert with nothing selected.
  EXPECT_EQ(ht::AlarmCount(), alarms);
}

// In "TheAnchorStaysWhenTheCaretCrossesIt" two Lefts put caret and anchor at 2 in "abcd"; Shift
// takes the caret to 0 and then on to 3, so "c" is selected and the result is "abXd". In
// "LeftWithoutShiftMovesFromTheCaret" the caret is at 3 when the plain Left drops the selection,
// so it goes to 2. In the overwrite row the "X" replaces "ab" and must not take the "c" as well.
INSTANTIATE_TEST_SUITE_P(
    Keys, EntryFieldSelection,
    ::testing::Values(
        SelectionCase{
            "ShiftHomeThenTypeReplacesAll", "hello", {Shift(Key::Home)}, "X", "X", "kept"},
        SelectionCase{"ShiftLeftSelectsBack",
                      "hello",
                      {Shift(Key::Left), Shift(Key::Left)},
                      "p!",
                      "help!",
                      "kept"},
        SelectionCase{"ShiftRightSelectsOn",
                      "hello",
                      {{Key::Home}, Shift(Key::Right), Shift(Key::Right)},
                      "J",
                      "Jllo",
                      "kept"},
        SelectionCase{"BackspaceDeletesTheSelection",
                      "hello",
                      {{Key::Home}, {Key::Right}, Shift(Key::End), {Key::Backspace}},
                      "",
                      "h",
                      "kept"},
        SelectionCase{"DeleteDeletesTheSelection",
                      "hello",
                      {Shift(Key::Left), Shift(Key::Left), Shift(Key::Left), {Key::Delete}},
                      "!",
                      "he!",
                      "kept"},
        SelectionCase{"EndWithoutShiftDropsIt",
                      "hello",
                      {Shift(Key::Home), {Key::End}},
                      "!",
                      "hello!",
                      "kept"},
        SelectionCase{"LeftWithoutShiftMovesFromTheCaret",
                      "hello",
                      {Shift(Key::Left), Shift(Key::Left), {Key::Left}},
                      "X",
                      "heXllo",
                      "kept"},
        SelectionCase{"TheAnchorStaysWhenTheCaretCrossesIt",
                      "abcd",
                      {{Key::Left},
                       {Key::Left},
                       Shift(Key::Left),
                       Shift(Key::Left),
                       Shift(Key::Right),
                       Shift(Key::Right),
                       Shift(Key::Right)},
                      "X",
                      "abXd",
                      "kept"},
        SelectionCase{"BackToTheAnchorSelectsNothing",
                      "ab",
                      {Shift(Key::Left), Shift(Key::Right), {Key::Backspace}},
                      "",
                      "a",
                      "kept"},
        SelectionCase{
            "WholeUtf8Characters", "aé€", {Shift(Key::Left), Shift(Key::Left)}, "b", "ab", "kept"},
        SelectionCase{"OverwriteReplacesOnlyTheSelection",
                      "abcd",
                      {{Key::Insert}, {Key::Home}, Shift(Key::Right), Shift(Key::Right)},
                      "X",
                      "Xcd",
                      "kept"},
        SelectionCase{
            "CtrlInsertCopiesAndKeepsTheSelection",
            "héllo",
            {Shift(Key::Left), Shift(Key::Left), Shift(Key::Left), Shift(Key::Left), kCopy},
            "X",
            "hX",
            "éllo"},
        SelectionCase{"CtrlInsertWithNothingSelectedCopiesNothing",
                      "hello",
                      {Shift(Key::Left), Shift(Key::Right), kCopy},
                      "!",
                      "hello!",
                      "kept"},
        SelectionCase{"ShiftDeleteCuts",
                      "hello",
                      {Shift(Key::Left), Shift(Key::Left), Shift(Key::Delete)},
                      "",
                      "hel",
                      "lo"},
        SelectionCase{"ShiftInsertPastesOverTheSelection",
                      "hello",
                      {{Key::Home}, Shift(Key::Right), Shift(Key::Right), Shift(Key::Insert)},
                      "",
                      "keptllo",
                      "kept"}),
    [](const auto& info) { return std::string(info.param.name); });

// A replacement is measured against the limit as the text will be without
// the selection: what fits goes in, what does not is refused whole, with
// the alarm, and the selection stays for the next key.
TEST_F(EntryField, AReplacementThatWouldPassTheLimitIsRefusedWhole) {
  WinSendDlgItemMsg(dlg, DID_TEST_FIELD1, EM_SETTEXTLIMIT, MPFROMSHORT(5), 0);
  ht::TypeText("ab€");  // five bytes
  Press({Key::Left});
  Press(Shift(Key::Left));  // "b"
  int alarms = ht::AlarmCount();
  // 5 - 1 + 2 = 6 bytes, one past the limit.
  ht::TypeText("é");  // two bytes for one
  ht::PumpMessages();
  EXPECT_EQ(Text(), "ab€");
  EXPECT_EQ(ht::AlarmCount(), alarms + 1);
  // The field is full, so "c" can go in only because "b" is still selected: 5 - 1 + 1 = 5.
  ht::TypeText("c");
  ht::PumpMessages();
  EXPECT_EQ(Text(), "ac€");
  Press({Key::End});
  Press(Shift(Key::Left));  // "€"
  ht::TypeText("₤");        // three bytes for three: fits exactly
  ht::PumpMessages();
  EXPECT_EQ(Text(), "ac₤");
  EXPECT_EQ(ht::AlarmCount(), alarms + 1);
}

// EM_SETSEL and EM_QUERYSEL count characters, not bytes; the selection
// runs either way and is cut at the end of the text. Setting the text
// drops it.
TEST_F(EntryField, SelectionMessagesCountCharacters) {
  WinSetDlgItemText(dlg, DID_TEST_FIELD1, "aé€b");
  struct Case {
    SHORT first, last;
    SHORT wantFirst, wantLast;
    const char* typed;
    const char* want;
  };
  // A backward selection, 3 to 1, is reported in ascending order as 1 and 3. The end at 100 is cut
  // to 4, the number of characters in "aé€b"; in bytes it would be 7. Equal ends select nothing
  // and just place the caret, so the "x" goes in at the start.
  const Case cases[] = {
      {1, 3, 1, 3, "x", "axb"},
      {3, 1, 1, 3, "x", "axb"},
      {2, 100, 2, 4, "x", "aéx"},
      {0, 0, 0, 0, "x", "xaé€b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    // The typing at the end of each case changes the text, so it is set again before the next
    // selection.
    WinSetDlgItemText(dlg, DID_TEST_FIELD1, "aé€b");
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(c.first, c.last), nullptr);
    MRESULT sel = WinSendMsg(field, EM_QUERYSEL, nullptr, nullptr);
    EXPECT_EQ(SHORT1FROMMR(sel), c.wantFirst);
    EXPECT_EQ(SHORT2FROMMR(sel), c.wantLast);
    ht::TypeText(c.typed);
    ht::PumpMessages();
    EXPECT_EQ(Text(), c.want);
  }
  // The range 0 to 2 would also fit in "new", so reading back 0 and 0 shows that the selection was
  // dropped, not merely cut to the new text.
  WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 2), nullptr);
  WinSetDlgItemText(dlg, DID_TEST_FIELD1, "new");
  MRESULT sel = WinSendMsg(field, EM_QUERYSEL, nullptr, nullptr);
  EXPECT_EQ(SHORT1FROMMR(sel), 0);
  EXPECT_EQ(SHORT2FROMMR(sel), 0);
}

// A click places the caret and drops the selection; with Shift it carries
// the selection from its anchor to the point.
TEST_F(EntryField, AShiftClickExtendsTheSelection) {
  HWND other = WinWindowFromID(dlg, DID_TEST_FIELD2);
  headless::CellRect r = headless::ScreenRectOf(other);
  // The column counts cells from the field's left edge, while the event carries screen
  // coordinates.
  auto click = [&](int column, bool shift) {
    platform::display::InputEvent ev;
    ev.kind = platform::display::InputEvent::Kind::MouseClick;
    ev.x = r.x + column;
    ev.y = r.y;
    ev.shift = shift;
    platform::testing::CurrentHeadlessDisplay()->Inject(ev);
  };
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> clicks;  // column, Shift held
    const char* want;
  };
  // Clicks at 1 and, with Shift, at 4 select "bcd", so the "X" leaves "aXef". A further
  // Shift-click at 2 keeps the anchor at 1 and shrinks the selection to "b"; a plain click there
  // drops it and only inserts. The last row has no plain click: its anchor is the start, where
  // setting the text left it, so "abc" is replaced.
  const Case cases[] = {
      {"shift-click after a click", {{1, false}, {4, true}}, "aXef"},
      {"shift-click back", {{4, false}, {1, true}}, "aXef"},
      {"a second shift-click moves the end", {{1, false}, {4, true}, {2, true}}, "aXcdef"},
      {"a plain click drops it", {{1, false}, {4, true}, {2, false}}, "abXcdef"},
      {"shift-click from where the text was set", {{3, true}}, "Xdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the text also clears the caret and anchor left by the previous case, on which the
    // last row depends.
    WinSetDlgItemText(dlg, DID_TEST_FIELD2, "abcdef");
    for (auto [column, shift] : c.clicks) click(column, shift);
    ht::TypeText("X");
    ht::PumpMessages();
    EXPECT_EQ(Text(DID_TEST_FIELD2), c.want);
  }
}

}  // namespace
