// Key decoding of the terminal driver: what the user types must arrive as
// the key they meant, nothing the terminal sends may be typed as stray
// characters, nothing pasted may act as a key, and a paste arrives as the
// bytes that were pasted (which an entry field then takes by the dialog's
// rule).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "display/terminal/key_reader.h"
#include "pm/paste_rule.h"
#include "text/utf8.h"

namespace platform::display::terminal {
namespace {

// Function keys are named from their number first, with 0 meaning that the key is not one, so the
// switch handles only the others. A key missing from the switch becomes "?", which matches no
// expected string in the tables.
std::string KeyName(Key key) {
  if (int number = FunctionNumber(key); number != 0) return "F" + std::to_string(number);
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
    case Key::PageUp:
      return "PageUp";
    case Key::PageDown:
      return "PageDown";
    default:
      break;
  }
  return "?";
}

// "Click(x,y)" for a press of the first button, "Click2", "Click3" for the
// others, "Release..." for releases, "WheelUp(x,y)", "WheelDown(x,y)".
std::string MouseName(const InputEvent& event) {
  // Event coordinates count from zero while the terminal's reports count from one:
  // "\033[<0;80;24M" is shown as "Click(79,23)".
  std::string at = "(" + std::to_string(event.x) + "," + std::to_string(event.y) + ")";
  // Button 1 goes unnumbered. The numbers are the event's, not the report's: SGR code 2 arrives as
  // button 2 but code 1 as button 3, hence "Click2" and "Click3" in sgr_other_buttons.
  std::string button = event.button == 1 ? "" : std::to_string(event.button);
  switch (event.kind) {
    case InputEvent::Kind::MouseClick:
      return "Click" + button + at;
    case InputEvent::Kind::MouseRelease:
      return "Release" + button + at;
    case InputEvent::Kind::MouseWheel:
      return (event.wheel < 0 ? "WheelUp" : "WheelDown") + at;
    case InputEvent::Kind::MouseMove:
      return "Move" + at;
    default:
      return "?";
  }
}

std::string Describe(const InputEvent& event) {
  // The order is fixed as Ctrl, Alt, Shift, whatever order the terminal used, and expected strings
  // must follow it, as in "Ctrl+Shift+F6" or "Ctrl+Alt+Char(d)".
  std::string modifiers = std::string(event.ctrl ? "Ctrl+" : "") + (event.alt ? "Alt+" : "") +
                          (event.shift ? "Shift+" : "");
  switch (event.kind) {
    case InputEvent::Kind::Resize:
      return "Resize";
    case InputEvent::Kind::MouseClick:
    case InputEvent::Kind::MouseRelease:
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::MouseWheel:
      return modifiers + MouseName(event);
    case InputEvent::Kind::Paste:
      return "Paste";
    case InputEvent::Kind::Close:
      return "Close";
    case InputEvent::Kind::Activate:
      return "Activate";
    case InputEvent::Kind::Key:
      // The only kind that leaves the switch by break; the key's name is built below it.
      break;
  }
  std::string text = modifiers + KeyName(event.key);
  // Only Char shows its text, and it is shown as raw bytes. An é therefore appears in the tables
  // as "Char(\xc3\xa9)".
  if (event.key == Key::Char) text += "(" + event.text + ")";
  return text;
}

// How a paste is shown: the bytes that the decoder gives, or the text that
// an entry field gets of them by the dialog's rule.
enum class Pastes { AsPasted, IntoAField };

// Feeds each string as one read, then lets the escape delay run out. The
// pieces of one paste are shown together, as "Paste(...)".
std::vector<std::string> Decode(const std::vector<std::string>& reads, bool utf8 = true,
                                Pastes pastes = Pastes::IntoAField) {
  // One decoder serves all the reads of a case, so a sequence cut between two reads can be
  // completed. A new one for each call keeps half-read input from leaking into the next case.
  KeyDecoder decoder(utf8);
  std::vector<InputEvent> events;
  // Where one read ends matters to the result: a read holding much text may be taken as a paste,
  // while the same bytes in small reads are typing.
  for (const std::string& bytes : reads) decoder.Feed(bytes, events);
  // Stands for the escape delay running out, and happens once, after the last read. So {"\033"}
  // ends as Escape and {"\033["} as Alt+Char([), but {"\033", "x"} joins into Alt+Char(x) because
  // no delay passed between the two.
  decoder.Flush(events);
  EXPECT_FALSE(decoder.Pending()) << "input left waiting after the delay";
  std::vector<std::string> described;
  std::string pasted;
  bool inPaste = false;
  // Lives outside the loop because one paste may span several events, and a line break may be
  // split between two of them.
  pm::PasteRule rule;
  for (const InputEvent& event : events) {
    // This flag is separate from the kind Paste: it would mark a character typed on behalf of a
    // paste, which is not the decoder's work.
    EXPECT_FALSE(event.paste) << "the decoder types no pasted characters";
    if (event.kind != InputEvent::Kind::Paste) {
      // The pieces of a paste must follow each other directly. A key between the first piece and
      // the last fails here, even if the final list happened to look right.
      EXPECT_FALSE(inPaste) << Describe(event) << " inside a paste";
      described.push_back(Describe(event));
      continue;
    }
    EXPECT_EQ(event.pasteBegins, !inPaste) << "the first piece begins a paste, and only it";
    EXPECT_LE(event.text.size(), kPastePiece);
    // The rule below reads the text by the event's own flag, so the event has to carry the mode
    // that the decoder was made with.
    EXPECT_EQ(event.utf8, utf8);
    // Called for the first piece only. Beginning again at each piece would cut the paste into
    // separate ones for the rule, and "a\r" followed by "\nb" has to give one space, not two.
    if (!inPaste) rule.Begin();
    inPaste = true;
    if (pastes == Pastes::AsPasted) {
      pasted += event.text;
    } else {
      std::string character;
      // Next moves `at` forward itself and returns false when the piece is used up, so the loop
      // has no step of its own. The position starts at 0 again for each piece.
      for (size_t at = 0; rule.Next(event.text, at, event.utf8, character);) pasted += character;
    }
    // The description is added at the end marker and not at the first piece, so an empty paste
    // still shows as "Paste()" and two pastes in a row stay two entries.
    if (event.pasteEnds) {
      described.push_back("Paste(" + pasted + ")");
      pasted.clear();
      inPaste = false;
    }
  }
  // Catches a lost last piece, whose text would otherwise be missing from the result without a
  // word.
  EXPECT_FALSE(inPaste) << "a paste that never ended";
  return described;
}

struct KeyCase {
  const char* name;
  // Each element is one Feed, so splitting a string here changes the test: {"\033[", "1;5", "C"}
  // checks that a cut sequence is put together again.
  std::vector<std::string> reads;
  std::vector<std::string> expected;
};

class KeyDecoding : public ::testing::TestWithParam<KeyCase> {};

// Uses Decode's defaults, UTF-8 and the entry field's rule. No row of this table expects a paste,
// so one wrongly detected shows up as "Paste(...)" in place of the keys.
TEST_P(KeyDecoding, GivesTheKeyMeant) { EXPECT_EQ(Decode(GetParam().reads), GetParam().expected); }

// Keyboard modifiers are sent as one plus a sum of Shift 1, Alt 2 and Ctrl 4: in "\033[17;6~" 6 is
// 1 + 4 + 1, so Ctrl+Shift+F6. SGR mouse codes add Shift 4, Alt 8 and Ctrl 16 to the button: 80 is
// wheel-up 64 plus 16. X10 reports add 32 to one-based positions: byte 0x70 is 112, less 33 is
// column 79. Literals such as "A\xff" "BCD" are split because a hex escape takes every hex digit
// that follows it.
const KeyCase kKeyCases[] = {
    {"ascii", {"a", "Z", " ", "~"}, {"Char(a)", "Char(Z)", "Char( )", "Char(~)"}},
    {"a_few_keys_in_one_read", {"ab\t"}, {"Char(a)", "Char(b)", "Tab"}},
    {"two_byte_utf8", {"\xc3\xa9"}, {"Char(\xc3\xa9)"}},
    {"three_byte_utf8", {"\xe2\x82\xac"}, {"Char(\xe2\x82\xac)"}},
    {"four_byte_utf8", {"\xf0\x9f\x98\x80"}, {"Char(\xf0\x9f\x98\x80)"}},
    {"utf8_split_over_reads", {"\xe2", "\x82\xac"}, {"Char(\xe2\x82\xac)"}},
    {"tab", {"\t"}, {"Tab"}},
    {"enter_every_way", {"\r", "\n", "\033OM"}, {"Enter", "Enter", "Enter"}},
    {"backspace_every_way", {"\x7f", "\b"}, {"Backspace", "Backspace"}},
    {"editing_keys",
     {"\033[3~", "\033[2~", "\033[H", "\033[F"},
     {"Delete", "Insert", "Home", "End"}},
    {"arrows", {"\033[D", "\033[C", "\033[A", "\033[B"}, {"Left", "Right", "Up", "Down"}},
    {"shifted_keys",
     {"\033[1;2D", "\033[1;2C", "\033[1;2H", "\033[1;2F", "\033[3;2~"},
     {"Shift+Left", "Shift+Right", "Shift+Home", "Shift+End", "Shift+Delete"}},
    {"f6", {"\033[17~"}, {"F6"}},
    {"function_keys_xterm",
     {"\033OP\033OQ\033OR\033OS\033[15~\033[17~\033[18~\033[19~\033[20~\033[21~\033[23~"
      "\033[24~"},
     {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"}},
    {"function_keys_vt220_and_rxvt",
     {"\033[11~\033[12~\033[13~\033[14~"},
     {"F1", "F2", "F3", "F4"}},
    {"function_keys_linux_console",
     {"\033[[A\033[[B\033[[C", "\033[[D\033[[E"},
     {"F1", "F2", "F3", "F4", "F5"}},
    {"function_keys_with_modifiers",
     {"\033[1;2P\033[1;5S\033O2Q\033[15;3~\033[21;3~\033[24;2~\033[17;6~"},
     {"Shift+F1", "Ctrl+F4", "Shift+F2", "Alt+F5", "Alt+F10", "Shift+F12", "Ctrl+Shift+F6"}},
    {"function_keys_rxvt_modifiers",
     {"\033[25~\033[34~\033[11^\033[15@\033[23$"},
     {"Shift+F3", "Shift+F10", "Ctrl+F1", "Ctrl+Shift+F5", "Shift+F11"}},
    {"page_keys",
     {"\033[5~\033[6~\033[5;5~\033[6;2~\033[5^\033[6$"},
     {"PageUp", "PageDown", "Ctrl+PageUp", "Shift+PageDown", "Ctrl+PageUp", "Shift+PageDown"}},
    {"rxvt_modified_arrows", {"\033[a\033Od"}, {"Shift+Up", "Ctrl+Left"}},
    {"rxvt_shift_form_split_over_reads", {"\033[2$", "x"}, {"Shift+Insert", "Char(x)"}},
    {"keypad_application_mode",
     {"\033Op\033Oy\033Oj\033Ok\033Om\033On\033Oo\033OX\033OM"},
     {"Char(0)", "Char(9)", "Char(*)", "Char(+)", "Char(-)", "Char(.)", "Char(/)", "Char(=)",
      "Enter"}},
    {"alt_function_keys_escape_prefixed",
     {"\033\033[15~", "\033\033OP", "\033\033[21~"},
     {"Alt+F5", "Alt+F1", "Alt+F10"}},
    {"ctrl_escape",
     {"\033[27;5;27~", "\033[27;5u", "\033[27;3;27~"},
     {"Ctrl+Escape", "Ctrl+Escape", "Alt+Escape"}},
    {"modify_other_keys_and_csi_u",
     {"\033[27;5;97~\033[27;2;13~\033[9;5u\033[127;3u\033[233;3u"},
     {"Ctrl+Char(a)", "Shift+Enter", "Ctrl+Tab", "Alt+Backspace", "Alt+Char(\xc3\xa9)"}},
    {"csi_u_controls_and_junk_dropped",
     {"\033[1;5u\033[55296u\033[27;5;27;1~\033[27;;27~z"},
     {"Char(z)"}},
    {"other_function_keys_dropped", {"\033[16~\033[22~\033[35~\033[1;5T", "x"}, {"Char(x)"}},
    {"escape_alone", {"\033"}, {"Escape"}},
    {"alt_letter", {"\033c", "\033E"}, {"Alt+Char(c)", "Alt+Char(E)"}},
    {"alt_then_plain", {"\033rr"}, {"Alt+Char(r)", "Char(r)"}},
    {"alt_utf8_letter", {"\033\xc3\xa9"}, {"Alt+Char(\xc3\xa9)"}},
    {"alt_with_every_length_of_utf8",
     {"\033\xd1\x84", "\033\xe2\x82\xac", "\033\xf0\x9f\x98\x80"},
     {"Alt+Char(\xd1\x84)", "Alt+Char(\xe2\x82\xac)", "Alt+Char(\xf0\x9f\x98\x80)"}},
    {"alt_utf8_split_over_reads", {"\033\xd1", "\x84"}, {"Alt+Char(\xd1\x84)"}},
    {"escape_twice_is_alt_escape", {"\033\033"}, {"Alt+Escape"}},
    {"escape_twice_over_two_reads", {"\033\033", "[A"}, {"Alt+Up"}},
    {"escape_twice_apart", {"\033", "\033"}, {"Alt+Escape"}},
    {"escape_then_alt", {"\033\033x"}, {"Escape", "Alt+Char(x)"}},
    {"alt_tab", {"\033\t"}, {"Alt+Tab"}},
    {"escape_then_a_later_key", {"\033", "x"}, {"Alt+Char(x)"}},
    {"sequence_split_over_reads", {"\033[", "1;5", "C"}, {"Ctrl+Right"}},
    {"csi_backtab", {"\033[Zb"}, {"BackTab", "Char(b)"}},
    {"csi_tilde_keys",
     {"\033[1~\033[4~\033[7~\033[8~\033[2~\033[3~\033[17~"},
     {"Home", "End", "Home", "End", "Insert", "Delete", "F6"}},
    {"ss3_keys", {"\033OH\033OF\033OD\033OM"}, {"Home", "End", "Left", "Enter"}},
    {"csi_modifiers", {"\033[1;2D\033[3;3~"}, {"Shift+Left", "Alt+Delete"}},
    {"unknown_sequences_dropped", {"\033[99~\033[200;1~\033[1;;Dz"}, {"Char(z)"}},
    {"sequence_broken_off_by_a_control", {"\033[1\tq"}, {"Tab", "Char(q)"}},
    {"overlong_sequence_dropped", {"\033[" + std::string(40, '1') + "~k"}, {"Char(k)"}},
    {"alt_bracket_alone", {"\033["}, {"Alt+Char([)"}},
    {"alt_o_alone", {"\033O"}, {"Alt+Char(O)"}},
    {"alt_close_bracket_alone", {"\033]"}, {"Alt+Char(])"}},
    {"ctrl_space_is_nul",
     {std::string("\x00", 1), "k", std::string("\033\x00", 2)},
     {"Ctrl+Char( )", "Char(k)", "Ctrl+Alt+Char( )"}},
    {"control_letters_are_ctrl_keys",
     {"\x01", "\x03", "\x1a", "\x1c", "\x1f", "\033\x04"},
     {"Ctrl+Char(a)", "Ctrl+Char(c)", "Ctrl+Char(z)", "Ctrl+Char(\\)", "Ctrl+Char(_)",
      "Ctrl+Alt+Char(d)"}},
    {"c1_controls_dropped", {"\xc2\x9b\xc2\x85m"}, {"Char(m)"}},
    {"invalid_utf8_drops_only_the_bad_bytes",
     {"A\xff"
      "BCD"},
     {"Char(A)", "Char(B)", "Char(C)", "Char(D)"}},
    {"surrogates_and_overlong_forms_dropped",
     {"\xed\xa0\x80\xc0\xaf\xe0\x80\xaf\xf4\x90\x80\x80m"},
     {"Char(m)"}},
    {"cut_utf8_at_the_end_dropped", {"n\xe2\x82"}, {"Char(n)"}},
    {"sgr_click",
     {"\033[<0;1;1M\033[<0;1;1m", "\033[<0;80;24M"},
     {"Click(0,0)", "Release(0,0)", "Click(79,23)"}},
    {"sgr_other_buttons",
     {"\033[<2;5;5M\033[<2;6;5m\033[<1;5;5M\033[<1;5;5m"},
     {"Click2(4,4)", "Release2(5,4)", "Click3(4,4)", "Release3(4,4)"}},
    {"sgr_wheel", {"\033[<64;5;5M\033[<65;7;2M\033[<64;5;5m"}, {"WheelUp(4,4)", "WheelDown(6,1)"}},
    {"sgr_unused_reports_ignored",
     {"\033[<32;5;5M\033[<66;5;5M\033[<128;5;5M\033[<0;0;5M\033[<0;5M\033[<-1;1;1M"},
     {}},
    {"sgr_modifiers",
     {"\033[<4;3;4M\033[<24;3;4M\033[<80;1;1M"},
     {"Shift+Click(2,3)", "Ctrl+Alt+Click(2,3)", "Ctrl+WheelUp(0,0)"}},
    {"x10_click",
     {"\033[M !!\033[M#!!", "\033[M \x70\x38"},
     {"Click(0,0)", "Release(0,0)", "Click(79,23)"}},
    {"x10_release_is_of_the_button_pressed",
     {"\033[M\x22!!\033[M#\x22\x22\033[M`!!\033[Ma!!\033[M#!!"},
     {"Click2(0,0)", "Release2(1,1)", "WheelUp(0,0)", "WheelDown(0,0)"}},
    {"x10_reports_are_not_a_paste",
     {"\033[M !!\033[M#!!\033[M !!\033[M#!!\033[M !!\033[M#!!x"},
     {"Click(0,0)", "Release(0,0)", "Click(0,0)", "Release(0,0)", "Click(0,0)", "Release(0,0)",
      "Char(x)"}},
    {"x10_click_split_over_reads", {"\033[M", " \"", "#"}, {"Click(1,2)"}},
    {"osc_consumed_whole", {"\033]0;title\aq"}, {"Char(q)"}},
    {"osc_with_string_terminator", {"\033]0;title\033\\q"}, {"Char(q)"}},
    {"dcs_and_apc_consumed", {"\033P1$r0m\033\\\033_app\033\\w"}, {"Char(w)"}},
    {"string_over_several_reads", {"\033]0;ti", "tle", "\a", "z"}, {"Char(z)"}},
    {"string_terminator_split", {"\033]0;x\033", "\\v"}, {"Char(v)"}},
    {"string_ended_by_a_sequence", {"\033]0;x\033[Dv"}, {"Left", "Char(v)"}},
    {"nothing", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Terminal, KeyDecoding, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // refuses duplicates within a suite, so rows are named like
                           // identifiers.
                           return std::string(info.param.name);
                         });

// Strings that hold a NUL are built with an explicit length, since the plain literal would end at
// it. Count the bytes again when editing one: six for each marker plus the text between them.
const KeyCase kPasteCases[] = {
    // The paste that ran a program when its keys acted: fields passed by
    // Tab, then Alt+R for "~Run".
    {"bracketed_keys_are_text",
     {"\033[200~/tmp/x.sh\t\t\t\t \033r\033[201~"},
     {"Paste(/tmp/x.sh     r)"}},
    {"bracketed_line_breaks_are_spaces", {"\033[200~a\r\nb\nc\rd\033[201~"}, {"Paste(a b c d)"}},
    {"bracketed_controls_dropped",
     {std::string("\033[200~a\x01\x7f\b\x00z\033[201~", 18)},
     {"Paste(az)"}},
    {"bracketed_sequences_inside_are_text",
     {"\033[200~\033[Aup\033]0;t\a\033[201~"},
     {"Paste([Aup]0;t)"}},
    {"bracketed_over_several_reads",
     {"\033[200~ab", "\tc\033", "[201", "~d"},
     {"Paste(ab c)", "Char(d)"}},
    {"bracketed_invalid_utf8",
     {"\033[200~A\xff"
      "BCD\033[201~"},
     {"Paste(ABCD)"}},
    {"keys_after_the_paste_act",
     {"\033[200~x\033[201~\t\033r"},
     {"Paste(x)", "Tab", "Alt+Char(r)"}},
    {"keys_after_a_long_paste_act",
     {"\033[200~0123456789abcdef\033[201~\t\033r"},
     {"Paste(0123456789abcdef)", "Tab", "Alt+Char(r)"}},
    // Without the markers, a read with more text than is typed at once.
    {"unbracketed_burst_is_text", {"/tmp/x.sh\t\t\t\t \033r"}, {"Paste(/tmp/x.sh     r)"}},
    {"unbracketed_burst_ending_in_escape", {"abcdefghij\033"}, {"Paste(abcdefghij)"}},
    {"unbracketed_burst_keeps_its_keys", {"abcdefghij\033[D"}, {"Paste(abcdefghij)", "Left"}},
    {"typing_is_not_a_burst", {"abc\033r"}, {"Char(a)", "Char(b)", "Char(c)", "Alt+Char(r)"}},
    {"keys_typed_ahead_are_not_a_burst",
     {"\033r\033r\033r\033r\033r\033r\033r\033r\033r\033r\t\t\t\t\t\t\t\t\t\033[A\033[A\033[A"},
     {"Alt+Char(r)", "Alt+Char(r)", "Alt+Char(r)", "Alt+Char(r)", "Alt+Char(r)", "Alt+Char(r)",
      "Alt+Char(r)", "Alt+Char(r)", "Alt+Char(r)", "Alt+Char(r)", "Tab",         "Tab",
      "Tab",         "Tab",         "Tab",         "Tab",         "Tab",         "Tab",
      "Tab",         "Up",          "Up",          "Up"}},
};

// What an entry field gets: the dialog's rule on what the decoder gives.
class PasteDecoding : public ::testing::TestWithParam<KeyCase> {};

// In the first row the four tabs become spaces and join the typed one, giving five. The escape is
// dropped and its "r" stays as text, so neither Tab nor Alt+R reaches the dialog.
TEST_P(PasteDecoding, NothingPastedActsAsAKey) {
  EXPECT_EQ(Decode(GetParam().reads), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Terminal, PasteDecoding, ::testing::ValuesIn(kPasteCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.name);
                         });

// What a text session gets: the bytes exactly as they were pasted.
const KeyCase kPastedBytesCases[] = {
    {"bracketed_every_byte_kept",
     {"\033[200~echo one\r\necho two\t\x03\x7f\033[A\033r\033]0;t\a\033[201~"},
     {"Paste(echo one\r\necho two\t\x03\x7f\033[A\033r\033]0;t\a)"}},
    {"bracketed_nul_kept",
     {std::string("\033[200~a\x00z\033[201~", 15)},
     {std::string("Paste(a\x00z)", 10)}},
    {"bracketed_invalid_utf8_kept",
     {"\033[200~A\xff\xc0\xaf"
      "B\033[201~"},
     {"Paste(A\xff\xc0\xaf"
      "B)"}},
    {"bracketed_character_split_over_reads",
     {"\033[200~a\xd1",
      "\x84"
      "b\033[201~"},
     {"Paste(a\xd1\x84"
      "b)"}},
    {"bracketed_end_marker_split_over_reads",
     {"\033[200~ab", "\033[2", "01~c"},
     {"Paste(ab)", "Char(c)"}},
    {"bracketed_start_marker_inside_is_text",
     {"\033[200~x\033[200~y\033[201~"},
     {"Paste(x\033[200~y)"}},
    {"bracketed_almost_an_end_marker_is_text",
     {"\033[200~a\033[201b\033[20\033[201~"},
     {"Paste(a\033[201b\033[20)"}},
    {"bracketed_empty", {"\033[200~\033[201~x"}, {"Paste()", "Char(x)"}},
    {"two_pastes_in_one_read",
     {"\033[200~one\033[201~\033[200~two\033[201~"},
     {"Paste(one)", "Paste(two)"}},
    {"unbracketed_burst_every_byte_kept",
     {"echo one\recho two\r\t\x03"},
     {"Paste(echo one\recho two\r\t\x03)"}},
    // Keys in a read taken as a paste stay keys; the text on either side
    // of one is a paste of its own.
    {"unbracketed_burst_split_by_a_key",
     {"abcdefghij\033[Dklm"},
     {"Paste(abcdefghij)", "Left", "Paste(klm)"}},
    {"unbracketed_burst_keeps_a_lone_escape", {"abcdefghij\033xyz"}, {"Paste(abcdefghij\033xyz)"}},
    {"unbracketed_burst_then_bracketed",
     {"abcdefghij\033[200~k\tl\033[201~"},
     {"Paste(abcdefghij)", "Paste(k\tl)"}},
};

// Shares KeyCase and Decode with the suites above; what differs is that the entry field's rule is
// left out, so a failure here points to the decoder itself.
class PastedBytes : public ::testing::TestWithParam<KeyCase> {};

// AsPasted joins the event texts untouched. A pasted tab, which the field's rule turns into a
// space, must still be a tab here, and "\r\n" must still be two bytes.
TEST_P(PastedBytes, AreThoseThatWerePasted) {
  EXPECT_EQ(Decode(GetParam().reads, true, Pastes::AsPasted), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Terminal, PastedBytes, ::testing::ValuesIn(kPastedBytesCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.name);
                         });

// A long paste comes in pieces of at most kPastePiece bytes, each of whole
// characters, that together are the paste; the first begins it, the last
// ends it.
TEST(TerminalKeys, ALongPasteComesInPiecesOfWholeCharacters) {
  // The single byte shifts what follows, which repeats in units of 2 + 3 bytes. Characters then
  // start at offsets 1, 3, 6, 8, 11 and so on, so a cut at a multiple of five would fall inside
  // one.
  std::string text = "x";
  while (text.size() < 3 * kPastePiece) text += "\xd1\x84\xe2\x82\xac";
  // The default constructor must mean UTF-8 for this test, as the pieces are checked for whole
  // UTF-8 characters below.
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  // Fed as one read, so the pieces come from the decoder's own limit and not from where reads
  // happened to end. Nothing is flushed: the end marker alone has to finish the paste.
  decoder.Feed("\033[200~" + text + "\033[201~", events);
  // The text fills at least three full pieces, and pieces that stop early to keep a character
  // whole push the rest into a further one.
  ASSERT_GE(events.size(), 4u);
  std::string joined;
  for (size_t i = 0; i < events.size(); ++i) {
    const InputEvent& piece = events[i];
    ASSERT_EQ(piece.kind, InputEvent::Kind::Paste);
    EXPECT_EQ(piece.pasteBegins, i == 0);
    EXPECT_EQ(piece.pasteEnds, i + 1 == events.size());
    EXPECT_LE(piece.text.size(), kPastePiece);
    for (size_t at = 0; at < piece.text.size();) {
      char32_t ch = 0;
      int length = text::DecodeUtf8(std::string_view(piece.text).substr(at), ch);
      // Stops the test at the first cut character; with a length of 0 the loop would never move
      // on.
      ASSERT_GT(length, 0) << "piece " << i << " cuts a character at " << at;
      at += static_cast<size_t>(length);
    }
    joined += piece.text;
  }
  // Limits and whole characters alone would also hold if bytes were lost or repeated between
  // pieces; this comparison rules that out.
  EXPECT_EQ(joined, text);
}

// The dialog's rule for a paste into an entry field, on its own.
struct RuleCase {
  const char* name;
  // All of them go through one Begin, so what the rule remembers at the end of a piece counts for
  // the next: "a\r" then "\nb" is a single line break and gives "a b".
  std::vector<std::string> pieces;  // of one paste
  // When false, each byte is a character of its own: "\xe9\x85\xff\t" keeps 0xe9 and 0xff, drops
  // the control 0x85 and turns the tab into a space.
  bool utf8;
  std::string field;  // what the field gets
};

TEST(PasteRule, TypesOnlyPrintableCharactersAndSpacesForBreaks) {
  const RuleCase cases[] = {
      {"tab_and_breaks", {"a\tb\r\nc\nd\re"}, true, "a b c d e"},
      {"crlf_across_two_pieces", {"a\r", "\nb"}, true, "a b"},
      {"two_crs_two_spaces", {"a\r\rb"}, true, "a  b"},
      {"controls_and_escapes_dropped",
       {std::string("\x01\x7f\x00\033[Ax\xc2\x9b", 10)},
       true,
       "[Ax"},
      {"invalid_utf8_dropped",
       {"A\xff\xed\xa0\x80\xc0\xaf"
        "B\xe2\x82"},
       true,
       "AB"},
      {"every_length_of_utf8",
       {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
       true,
       "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"code_page_keeps_its_characters", {"\xe9\x85\xff\t"}, false, "\xe9\xff "},
  };
  for (const RuleCase& c : cases) {
    // New for each case, so a carriage return or a cut character at the end of one case can't
    // affect the next.
    pm::PasteRule rule;
    rule.Begin();
    std::string field, character;
    for (const std::string& piece : c.pieces)
      for (size_t at = 0; rule.Next(piece, at, c.utf8, character);) field += character;
    EXPECT_EQ(field, c.field) << c.name;
  }
}

// Any bytes at all: the rule gives one printable character at a time.
TEST(PasteRule, GivesOnlyWholePrintableCharacters) {
  // A fixed seed gives the same 20000 bytes on each run, so a failure can be repeated. The
  // unsigned arithmetic wraps by definition, which the generator relies on.
  uint32_t seed = 12345;
  std::string bytes;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Takes the top byte, because the low bits of this kind of generator repeat after short
    // cycles.
    bytes += static_cast<char>(seed >> 24);
  }
  for (bool utf8 : {true, false}) {
    pm::PasteRule rule;
    std::string character;
    size_t at = 0, count = 0;
    while (rule.Next(bytes, at, utf8, character)) {
      ++count;
      // This is the whole answer in a single-byte code page; in UTF-8 the decoding below replaces
      // it. An empty result would read as NUL here.
      char32_t ch = static_cast<unsigned char>(character[0]);
      if (utf8) {
        // The decoded length must equal the whole string, which proves that it holds exactly one
        // character with no bytes left over.
        ASSERT_EQ(text::DecodeUtf8(character, ch), static_cast<int>(character.size())) << count;
      } else {
        ASSERT_EQ(character.size(), 1u);
      }
      ASSERT_TRUE(text::IsPrintable(ch)) << "U+" << std::hex << static_cast<uint32_t>(ch);
    }
    // The rule has to use up all the input, dropped bytes included. The count below guards against
    // a loop that passed because it never ran.
    EXPECT_EQ(at, bytes.size());
    EXPECT_GT(count, 0u);
  }
}

// 0x85 and 0x9b are controls in this mode and are dropped. In particular 0x9b, the one-byte form
// of the escape-bracket introducer, must not start a sequence, or the 0xff after it would be lost.
TEST(TerminalKeys, ASingleByteCodePageTakesEveryByteButItsControls) {
  EXPECT_EQ(Decode({"\xe9\x85\x9b\xff"}, false),
            (std::vector<std::string>{"Char(\xe9)", "Char(\xff)"}));
}

TEST(TerminalKeys, AStringWithoutItsEndDoesNotSwallowTheKeyboard) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  // Opens a title string and never closes it. The decoder has to give up on the string by itself,
  // since no terminator comes before the key in the next read.
  decoder.Feed("\033]0;" + std::string(10000, 'x'), events);
  decoder.Feed("k", events);
  ASSERT_FALSE(events.empty());
  // Only the last event is checked, so the test doesn't fix what becomes of the long run of x's.
  EXPECT_EQ(Describe(events.back()), "Char(k)");
}

// Unlike Decode, this never calls Flush, so it sees the state between two reads: the unfinished
// sequence is held as pending and gives no event until "2A" completes it.
TEST(TerminalKeys, AnEscapeWaitsForTheRestOfItsSequence) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\033[1;", events);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(events.empty());
  decoder.Feed("2A", events);
  EXPECT_FALSE(decoder.Pending());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(Describe(events[0]), "Shift+Up");
}

struct Utf8Case {
  char32_t ch;
  // Empty means that the value has to be refused; none of the valid rows has an empty encoding.
  std::string bytes;
};

// The rows sit on both sides of each change in length: 0x7f and 0x80, 0x7ff and 0x800, 0xffff and
// 0x10000. For 0x7ff all eleven bits are ones, so the two bytes are 0xdf and 0xbf. The refused
// rows are both ends of the surrogate range and the first value past 0x10ffff.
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
    // The cast makes the stream print a number, which std::hex then shows in the usual U+ form.
    EXPECT_EQ(text::EncodeUtf8(c.ch), c.bytes) << "U+" << std::hex << static_cast<uint32_t>(c.ch);
  }
}

}  // namespace
}  // namespace platform::display::terminal
