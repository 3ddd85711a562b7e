// Decoding of the xterm and VT220 key sequences: CSI n ~ for the editing
// keys and F6, CSI or SS3 with a letter for the cursor keys, Home and End,
// and an optional modifier parameter (CSI 1;2D is Shift+Left).
#include "display/terminal/escape_sequences.h"

#include <charconv>

namespace platform::terminal {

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
  }
  return Key::None;
}

Key TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return Key::Home;
    case 2:
      return Key::Insert;
    case 3:
      return Key::Delete;
    case 4:
    case 8:
      return Key::End;
    case 17:
      return Key::F6;
  }
  return Key::None;
}

// Reads a decimal parameter; -1 when there is none or it is malformed.
int Parameter(std::string_view text) {
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4).
void ApplyModifier(SequenceKey& result, int modifier) {
  if (modifier < 2) return;
  int bits = modifier - 1;
  result.shift = bits & 1;
  result.alt = bits & 2;
  result.ctrl = bits & 4;
}

}  // namespace

SequenceKey DecodeSequence(char introducer, std::string_view body) {
  SequenceKey result;
  if (body.empty() || !IsFinalByte(static_cast<unsigned char>(body.back()))) return result;
  char final = body.back();
  std::string_view parameters = body.substr(0, body.size() - 1);
  if (introducer == 'O') {
    if (parameters.empty()) result.key = LetterKey(final);
    return result;
  }
  if (introducer != '[') return result;
  std::string_view first = parameters.substr(0, parameters.find(';'));
  std::string_view second;
  if (first.size() < parameters.size()) second = parameters.substr(first.size() + 1);
  if (final == '~') {
    result.key = TildeKey(Parameter(first));
  } else if (first.empty() || Parameter(first) == 1) {
    result.key = LetterKey(final);
  }
  if (result.key == Key::None) return result;
  if (!second.empty()) {
    int modifier = Parameter(second);
    if (modifier < 0) return SequenceKey{};
    ApplyModifier(result, modifier);
  }
  return result;
}

}  // namespace platform::terminal
