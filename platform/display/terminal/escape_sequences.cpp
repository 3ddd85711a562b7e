// Decoding of the key sequences of the common terminals:
//   CSI n ~           the editing keys, PageUp, PageDown and F1..F12
//                     (VT220 and xterm), with a modifier as CSI n;m ~
//   CSI or SS3 letter the cursor keys, Home, End and F1..F4, with a
//                     modifier as CSI 1;m letter or SS3 m letter
//   CSI [ A..E        F1..F5 of the Linux console
//   CSI n ^ $ @       rxvt's Ctrl, Shift and Ctrl+Shift forms; CSI a..d and
//                     SS3 a..d its Shift and Ctrl arrows; CSI 25~..34~ its
//                     Shift+F3..F10
//   SS3 j..y, X       the keypad in application mode: its characters
//   CSI 27;m;c ~      xterm's modifyOtherKeys form of character c with the
//   CSI c;m u         modifier m, and the CSI u form of the same
// The modifier parameter m is xterm's: 1 + (Shift 1, Alt 2, Ctrl 4).
#include "display/terminal/escape_sequences.h"

#include <charconv>

namespace platform::display::terminal {

namespace {

Key LetterKey(char letter) {
  switch (letter) {
    case 'A':
      return Key::Up;
    case 'B':
      return Key::Down;
    case 'C':
      return Key::Right;
    case 'D':
      return Key::Left;
    case 'H':
      return Key::Home;
    case 'F':
      return Key::End;
    case 'Z':
      return Key::BackTab;
    case 'M':
      return Key::Enter;  // keypad Enter in application mode
    case 'P':
      return Key::F1;
    case 'Q':
      return Key::F2;
    case 'R':
      return Key::F3;
    case 'S':
      return Key::F4;
  }
  return Key::None;
}

// rxvt's arrows with a modifier: lower-case letters.
Key RxvtArrow(char letter) {
  switch (letter) {
    case 'a':
      return Key::Up;
    case 'b':
      return Key::Down;
    case 'c':
      return Key::Right;
    case 'd':
      return Key::Left;
  }
  return Key::None;
}

// The keypad in application mode: the character each key types.
char32_t KeypadChar(char letter) {
  if (letter >= 'p' && letter <= 'y') return static_cast<char32_t>('0' + (letter - 'p'));
  switch (letter) {
    case 'j':
      return U'*';
    case 'k':
      return U'+';
    case 'l':
      return U',';
    case 'm':
      return U'-';
    case 'n':
      return U'.';
    case 'o':
      return U'/';
    case 'X':
      return U'=';
  }
  return 0;
}

struct TildeEntry {
  Key key;
  bool shift;  // rxvt's shifted function keys have numbers of their own
};

TildeEntry TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return {Key::Home, false};
    case 2:
      return {Key::Insert, false};
    case 3:
      return {Key::Delete, false};
    case 4:
    case 8:
      return {Key::End, false};
    case 5:
      return {Key::PageUp, false};
    case 6:
      return {Key::PageDown, false};
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return {FunctionKey(number - 10), false};
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return {FunctionKey(number - 11), false};
    case 23:
    case 24:
      return {FunctionKey(number - 12), false};
    case 25:
    case 26:
      return {FunctionKey(number - 22), true};
    case 28:
    case 29:
      return {FunctionKey(number - 23), true};
    case 31:
    case 32:
    case 33:
    case 34:
      return {FunctionKey(number - 24), true};
  }
  return {Key::None, false};
}

// The key of a character code in the modifyOtherKeys and CSI u forms.
SequenceKey CodeKey(int code) {
  SequenceKey result;
  switch (code) {
    case 27:
      result.key = Key::Escape;
      return result;
    case 13:
      result.key = Key::Enter;
      return result;
    case 9:
      result.key = Key::Tab;
      return result;
    case 8:
    case 127:
      result.key = Key::Backspace;
      return result;
  }
  bool printable = code >= 0x20 && code <= 0x10ffff && !(code >= 0x7f && code < 0xa0) &&
                   !(code >= 0xd800 && code < 0xe000);
  if (printable) {
    result.key = Key::Char;
    result.ch = static_cast<char32_t>(code);
  }
  return result;
}

// Reads a decimal parameter; -1 when there is none or it is malformed.
int Parameter(std::string_view text) {
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

// Splits "a;b;c" into at most three parameters; false for more.
bool SplitParameters(std::string_view text, std::string_view (&out)[3], int& count) {
  count = 0;
  if (text.empty()) return true;
  for (;;) {
    if (count == 3) return false;
    size_t semicolon = text.find(';');
    out[count++] = text.substr(0, semicolon);
    if (semicolon == std::string_view::npos) return true;
    text.remove_prefix(semicolon + 1);
  }
}

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4). False when it
// is malformed.
bool ApplyModifier(SequenceKey& result, std::string_view text) {
  int modifier = Parameter(text);
  if (modifier < 1) return false;
  int bits = modifier - 1;
  result.shift = result.shift || (bits & 1) != 0;
  result.alt = (bits & 2) != 0;
  result.ctrl = (bits & 4) != 0;
  return true;
}

SequenceKey DecodeSs3(char final, std::string_view parameters) {
  SequenceKey result;
  result.key = LetterKey(final);
  if (result.key == Key::None) {
    if (Key arrow = RxvtArrow(final); arrow != Key::None) {
      result.key = arrow;
      result.ctrl = true;
      return parameters.empty() ? result : SequenceKey{};
    }
    if (char32_t ch = KeypadChar(final); ch != 0) {
      result.key = Key::Char;
      result.ch = ch;
    }
  }
  if (result.key == Key::None || parameters.empty()) return result;
  // An older xterm puts the modifier alone after SS3: SS3 2 P is Shift+F1.
  if (!ApplyModifier(result, parameters)) return SequenceKey{};
  return result;
}

SequenceKey DecodeCsi(char final, std::string_view parameters) {
  SequenceKey result;
  if (!parameters.empty() && parameters.front() == '[') {
    // The Linux console's F1..F5: CSI [ A .. CSI [ E.
    if (parameters.size() == 1 && final >= 'A' && final <= 'E')
      result.key = FunctionKey(final - 'A' + 1);
    return result;
  }
  std::string_view fields[3];
  int count = 0;
  if (!SplitParameters(parameters, fields, count)) return result;
  if (final == 'u') {
    // CSI code;modifier u
    if (count < 1 || count > 2) return result;
    result = CodeKey(Parameter(fields[0]));
    if (result.key != Key::None && count == 2 && !ApplyModifier(result, fields[1]))
      return SequenceKey{};
    return result;
  }
  if (final == '~' && count == 3 && Parameter(fields[0]) == 27) {
    // CSI 27;modifier;code ~
    result = CodeKey(Parameter(fields[2]));
    if (result.key != Key::None && !ApplyModifier(result, fields[1])) return SequenceKey{};
    return result;
  }
  if (count > 2) return result;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    TildeEntry entry = TildeKey(count > 0 ? Parameter(fields[0]) : -1);
    result.key = entry.key;
    result.shift = entry.shift || final == '$' || final == '@';
    result.ctrl = final == '^' || final == '@';
    if (final != '~' && count > 1) return SequenceKey{};
  } else if (count == 0 || Parameter(fields[0]) == 1) {
    result.key = LetterKey(final);
  } else {
    return result;
  }
  if (result.key == Key::None && count == 0) {
    if (Key arrow = RxvtArrow(final); arrow != Key::None) {
      result.key = arrow;
      result.shift = true;
    }
  }
  if (result.key == Key::None) return SequenceKey{};
  if (count == 2 && !ApplyModifier(result, fields[1])) return SequenceKey{};
  return result;
}

}  // namespace

SequenceKey DecodeSequence(char introducer, std::string_view body) {
  if (body.empty() || !IsFinalByte(static_cast<unsigned char>(body.back()))) {
    // rxvt's Shift form ends in "$", which is no final byte elsewhere.
    if (introducer != '[' || body.empty() || body.back() != '$') return SequenceKey{};
  }
  char final = body.back();
  std::string_view parameters = body.substr(0, body.size() - 1);
  if (introducer == 'O') return DecodeSs3(final, parameters);
  if (introducer == '[') return DecodeCsi(final, parameters);
  return SequenceKey{};
}

}  // namespace platform::display::terminal
