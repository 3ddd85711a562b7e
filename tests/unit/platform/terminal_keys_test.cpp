// Key translation of the terminal driver: what the user types must arrive
// as the key they meant, and nothing the terminal sends may be typed as
// stray characters.
#include <curses.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "display/terminal/key_reader.h"

namespace platform::terminal {
namespace {

RawKey Ch(uint32_t ch) { return {RawKey::Kind::Char, ch, 0, 0}; }
RawKey Code(int code) { return {RawKey::Kind::Code, static_cast<uint32_t>(code), 0, 0}; }
RawKey Click(int x, int y) { return {RawKey::Kind::Click, 0, x, y}; }
constexpr uint32_t kEsc = 0x1b;

class ScriptedKeys : public RawKeySource {
 public:
  explicit ScriptedKeys(std::vector<RawKey> keys) : keys_(std::move(keys)) {}
  RawKey Next() override { return next_ < keys_.size() ? keys_[next_++] : RawKey{}; }
  bool AllRead() const { return next_ >= keys_.size(); }

 private:
  std::vector<RawKey> keys_;
  size_t next_ = 0;
};

const char* KeyName(Key key) {
  switch (key) {
    case Key::None:
      return "None";
    case Key::Char:
      return "Char";
    case Key::Tab:
      return "Tab";
    case Key::BackTab:
      return "BackTab";
    case Key::Enter:
      return "Enter";
    case Key::Escape:
      return "Escape";
    case Key::Backspace:
      return "Backspace";
    case Key::Delete:
      return "Delete";
    case Key::Insert:
      return "Insert";
    case Key::Home:
      return "Home";
    case Key::End:
      return "End";
    case Key::Left:
      return "Left";
    case Key::Right:
      return "Right";
    case Key::Up:
      return "Up";
    case Key::Down:
      return "Down";
    case Key::F6:
      return "F6";
  }
  return "?";
}

std::string Describe(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Resize:
      return "Resize";
    case InputEvent::Kind::MouseClick:
      return "Click(" + std::to_string(event.x) + "," + std::to_string(event.y) + ")";
    case InputEvent::Kind::Key:
      break;
  }
  std::string text = std::string(event.ctrl ? "Ctrl+" : "") + (event.alt ? "Alt+" : "") +
                     (event.shift ? "Shift+" : "") + KeyName(event.key);
  if (event.key == Key::Char) text += "(" + event.text + ")";
  return text;
}

std::vector<std::string> Translate(std::vector<RawKey> keys) {
  ScriptedKeys source(std::move(keys));
  std::vector<InputEvent> events;
  TranslateKeys(source, events);
  EXPECT_TRUE(source.AllRead()) << "input left unread";
  std::vector<std::string> described;
  for (const InputEvent& event : events) described.push_back(Describe(event));
  return described;
}

struct KeyCase {
  const char* name;
  std::vector<RawKey> input;
  std::vector<std::string> expected;
};

class KeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, GivesTheKeyMeant) {
  EXPECT_EQ(Translate(GetParam().input), GetParam().expected);
}

const KeyCase kKeyCases[] = {
    {"ascii", {Ch('a'), Ch('Z'), Ch(' '), Ch('~')}, {"Char(a)", "Char(Z)", "Char( )", "Char(~)"}},
    {"two_byte_utf8", {Ch(0xe9)}, {"Char(\xc3\xa9)"}},
    {"three_byte_utf8", {Ch(0x20ac)}, {"Char(\xe2\x82\xac)"}},
    {"four_byte_utf8", {Ch(0x1f600)}, {"Char(\xf0\x9f\x98\x80)"}},
    {"tab_and_backtab", {Ch('\t'), Code(KEY_BTAB)}, {"Tab", "BackTab"}},
    {"enter_every_way", {Ch('\r'), Ch('\n'), Code(KEY_ENTER)}, {"Enter", "Enter", "Enter"}},
    {"backspace_every_way",
     {Ch(0x7f), Ch('\b'), Code(KEY_BACKSPACE)},
     {"Backspace", "Backspace", "Backspace"}},
    {"editing_keys",
     {Code(KEY_DC), Code(KEY_IC), Code(KEY_HOME), Code(KEY_END)},
     {"Delete", "Insert", "Home", "End"}},
    {"keypad_home_end", {Code(KEY_A1), Code(KEY_C1)}, {"Home", "End"}},
    {"arrows",
     {Code(KEY_LEFT), Code(KEY_RIGHT), Code(KEY_UP), Code(KEY_DOWN)},
     {"Left", "Right", "Up", "Down"}},
    {"shifted_keys",
     {Code(KEY_SLEFT), Code(KEY_SRIGHT), Code(KEY_SHOME), Code(KEY_SEND)},
     {"Shift+Left", "Shift+Right", "Shift+Home", "Shift+End"}},
    {"f6", {Code(KEY_F(6))}, {"F6"}},
    {"other_function_keys_dropped", {Code(KEY_F(1)), Code(KEY_NPAGE), Ch('x')}, {"Char(x)"}},
    {"escape_alone", {Ch(kEsc)}, {"Escape"}},
    {"alt_letter", {Ch(kEsc), Ch('c'), Ch(kEsc), Ch('E')}, {"Alt+Char(c)", "Alt+Char(E)"}},
    {"alt_then_plain", {Ch(kEsc), Ch('r'), Ch('r')}, {"Alt+Char(r)", "Char(r)"}},
    {"escape_twice", {Ch(kEsc), Ch(kEsc)}, {"Escape", "Escape"}},
    {"escape_then_alt", {Ch(kEsc), Ch(kEsc), Ch('x')}, {"Escape", "Alt+Char(x)"}},
    {"alt_named_key", {Ch(kEsc), Code(KEY_LEFT), Ch(kEsc), Ch('\t')}, {"Alt+Left", "Alt+Tab"}},
    {"escape_then_click", {Ch(kEsc), Click(3, 4)}, {"Escape", "Click(3,4)"}},
    {"csi_modified_arrow",
     {Ch(kEsc), Ch('['), Ch('1'), Ch(';'), Ch('5'), Ch('C'), Ch('a')},
     {"Ctrl+Right", "Char(a)"}},
    {"csi_backtab", {Ch(kEsc), Ch('['), Ch('Z'), Ch('b')}, {"BackTab", "Char(b)"}},
    {"csi_tilde_keys",
     {Ch(kEsc), Ch('['), Ch('1'),  Ch('~'), Ch(kEsc), Ch('['), Ch('4'),  Ch('~'), Ch(kEsc), Ch('['),
      Ch('7'),  Ch('~'), Ch(kEsc), Ch('['), Ch('8'),  Ch('~'), Ch(kEsc), Ch('['), Ch('2'),  Ch('~'),
      Ch(kEsc), Ch('['), Ch('3'),  Ch('~'), Ch(kEsc), Ch('['), Ch('1'),  Ch('7'), Ch('~')},
     {"Home", "End", "Home", "End", "Insert", "Delete", "F6"}},
    {"csi_letter_keys",
     {Ch(kEsc), Ch('['), Ch('H'), Ch(kEsc), Ch('['), Ch('F'), Ch(kEsc), Ch('['), Ch('A'), Ch(kEsc),
      Ch('['), Ch('B'), Ch(kEsc), Ch('['), Ch('C'), Ch(kEsc), Ch('['), Ch('D')},
     {"Home", "End", "Up", "Down", "Right", "Left"}},
    {"ss3_keys",
     {Ch(kEsc), Ch('O'), Ch('H'), Ch(kEsc), Ch('O'), Ch('F'), Ch(kEsc), Ch('O'), Ch('D'), Ch(kEsc),
      Ch('O'), Ch('M')},
     {"Home", "End", "Left", "Enter"}},
    {"csi_modifiers",
     {Ch(kEsc), Ch('['), Ch('1'), Ch(';'), Ch('2'), Ch('D'), Ch(kEsc), Ch('['), Ch('3'), Ch(';'),
      Ch('3'), Ch('~')},
     {"Shift+Left", "Alt+Delete"}},
    {"unknown_sequences_dropped",
     {Ch(kEsc), Ch('['), Ch('9'), Ch('9'), Ch('~'),  Ch(kEsc), Ch('['),
      Ch('2'),  Ch('0'), Ch('0'), Ch('~'), Ch(kEsc), Ch('O'),  Ch('P'),
      Ch(kEsc), Ch('['), Ch('1'), Ch(';'), Ch(';'),  Ch('D'),  Ch('z')},
     {"Char(z)"}},
    {"sequence_broken_off_by_a_key",
     {Ch(kEsc), Ch('['), Ch('1'), Code(KEY_LEFT), Ch('q')},
     {"Left", "Char(q)"}},
    {"alt_bracket_alone", {Ch(kEsc), Ch('[')}, {"Alt+Char([)"}},
    {"alt_o_alone", {Ch(kEsc), Ch('O')}, {"Alt+Char(O)"}},
    {"control_characters_without_a_key_dropped",
     {Ch(0x00), Ch(0x9b), Ch(0x85), Ch('k')},
     {"Char(k)"}},
    {"control_letters_are_ctrl_keys",
     {Ch(0x01), Ch(0x03), Ch(0x1a), Ch(0x1c), Ch(0x1f), Ch(kEsc), Ch(0x04)},
     {"Ctrl+Char(a)", "Ctrl+Char(c)", "Ctrl+Char(z)", "Ctrl+Char(\\)", "Ctrl+Char(_)",
      "Ctrl+Alt+Char(d)"}},
    {"invalid_code_points_dropped", {Ch(0xd800), Ch(0xdfff), Ch(0x110000), Ch('m')}, {"Char(m)"}},
    {"resizes_in_a_row_are_one", {Code(KEY_RESIZE), Code(KEY_RESIZE)}, {"Resize"}},
    {"resizes_apart_are_two",
     {Code(KEY_RESIZE), Ch('a'), Code(KEY_RESIZE)},
     {"Resize", "Char(a)", "Resize"}},
    {"click", {Click(0, 0), Click(79, 23)}, {"Click(0,0)", "Click(79,23)"}},
    {"nothing", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Terminal, KeyTranslation, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.name);
                         });

struct Utf8Case {
  char32_t ch;
  std::string bytes;
};

TEST(TerminalUtf8, EncodesEveryLengthAndRefusesNonCharacters) {
  const Utf8Case cases[] = {
      {U'A', "A"},
      {0x7f, "\x7f"},
      {0x80, "\xc2\x80"},
      {0x7ff, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {0xffff, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"},
      {0x10ffff, "\xf4\x8f\xbf\xbf"},
      {0xd800, ""},
      {0xdfff, ""},
      {0x110000, ""},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(EncodeUtf8(c.ch), c.bytes) << "U+" << std::hex << static_cast<uint32_t>(c.ch);
  }
}

}  // namespace
}  // namespace platform::terminal
