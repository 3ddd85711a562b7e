// Input translation: ncurses key codes and characters to input events. An
// Escape followed at once by a character is that character with Alt (the
// way terminals send Alt); an Escape alone is the Escape key.
#include "display/terminal/key_reader.h"

#include <curses.h>

#include "display/terminal/escape_sequences.h"

namespace platform::terminal {

namespace {

constexpr uint32_t kEscape = 0x1b;
constexpr uint32_t kDelete = 0x7f;
// An unknown control sequence longer than this is not one; stop eating.
constexpr size_t kLongestSequence = 32;

bool IsPrintable(uint32_t ch) {
  if (ch < 0x20 || ch == kDelete) return false;
  if (ch >= 0x80 && ch < 0xa0) return false;  // C1 controls
  if (ch >= 0xd800 && ch < 0xe000) return false;
  return ch <= 0x10ffff;
}

void AppendKey(std::vector<InputEvent>& out, Key key, bool alt = false, bool shift = false) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = key;
  event.alt = alt;
  event.shift = shift;
  out.push_back(event);
}

void AppendResize(std::vector<InputEvent>& out) {
  if (!out.empty() && out.back().kind == InputEvent::Kind::Resize) return;
  InputEvent event;
  event.kind = InputEvent::Kind::Resize;
  out.push_back(event);
}

void AppendChar(std::vector<InputEvent>& out, uint32_t ch, bool alt) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = Key::Char;
  event.text = EncodeUtf8(ch);
  event.alt = alt;
  out.push_back(event);
}

void TranslateChar(uint32_t ch, bool alt, std::vector<InputEvent>& out) {
  switch (ch) {
    case '\t':
      AppendKey(out, Key::Tab, alt);
      return;
    case '\r':
    case '\n':
      AppendKey(out, Key::Enter, alt);
      return;
    case '\b':
    case kDelete:
      AppendKey(out, Key::Backspace, alt);
      return;
    case kEscape:
      AppendKey(out, Key::Escape, alt);
      return;
  }
  // Ctrl with a letter (or with \ ] ^ _) arrives as a control character.
  if ((ch >= 0x01 && ch <= 0x1a) || (ch >= 0x1c && ch <= 0x1f)) {
    AppendChar(out, ch >= 0x1c ? ch + 0x40 : ch + 0x60, alt);
    out.back().ctrl = true;
    return;
  }
  if (IsPrintable(ch)) AppendChar(out, ch, alt);
}

void TranslateCode(uint32_t code, bool alt, std::vector<InputEvent>& out) {
  switch (code) {
    case KEY_BTAB:
      AppendKey(out, Key::BackTab, alt);
      return;
    case KEY_ENTER:
      AppendKey(out, Key::Enter, alt);
      return;
    case KEY_BACKSPACE:
      AppendKey(out, Key::Backspace, alt);
      return;
    case KEY_DC:
      AppendKey(out, Key::Delete, alt);
      return;
    case KEY_SDC:
      AppendKey(out, Key::Delete, alt, true);
      return;
    case KEY_IC:
      AppendKey(out, Key::Insert, alt);
      return;
    case KEY_HOME:
    case KEY_A1:
      AppendKey(out, Key::Home, alt);
      return;
    case KEY_SHOME:
      AppendKey(out, Key::Home, alt, true);
      return;
    case KEY_END:
    case KEY_C1:
      AppendKey(out, Key::End, alt);
      return;
    case KEY_SEND:
      AppendKey(out, Key::End, alt, true);
      return;
    case KEY_LEFT:
      AppendKey(out, Key::Left, alt);
      return;
    case KEY_SLEFT:
      AppendKey(out, Key::Left, alt, true);
      return;
    case KEY_RIGHT:
      AppendKey(out, Key::Right, alt);
      return;
    case KEY_SRIGHT:
      AppendKey(out, Key::Right, alt, true);
      return;
    case KEY_UP:
      AppendKey(out, Key::Up, alt);
      return;
    case KEY_DOWN:
      AppendKey(out, Key::Down, alt);
      return;
    case KEY_F(6):
      AppendKey(out, Key::F6, alt);
      return;
    case KEY_RESIZE:
      AppendResize(out);
      return;
  }
}

void Translate(const RawKey& raw, bool alt, std::vector<InputEvent>& out) {
  switch (raw.kind) {
    case RawKey::Kind::None:
      return;
    case RawKey::Kind::Char:
      TranslateChar(raw.value, alt, out);
      return;
    case RawKey::Kind::Code:
      TranslateCode(raw.value, alt, out);
      return;
    case RawKey::Kind::Click: {
      InputEvent event;
      event.kind = InputEvent::Kind::MouseClick;
      event.x = raw.x;
      event.y = raw.y;
      out.push_back(event);
      return;
    }
  }
}

bool IsChar(const RawKey& raw, uint32_t ch) {
  return raw.kind == RawKey::Kind::Char && raw.value == ch;
}

// Reads the rest of a sequence ESC `introducer` ... and appends the key it
// stands for, if it is one we know; anything else is dropped. Returns the
// next unit still to be translated.
RawKey TranslateSequence(RawKeySource& source, uint32_t introducer, RawKey first,
                         std::vector<InputEvent>& out) {
  std::string body(1, static_cast<char>(first.value));
  bool complete = introducer == 'O' || IsFinalByte(first.value);
  while (!complete && body.size() < kLongestSequence) {
    RawKey raw = source.Next();
    if (raw.kind != RawKey::Kind::Char || raw.value > 0x7e) return raw;  // broken off
    body += static_cast<char>(raw.value);
    complete = IsFinalByte(raw.value);
  }
  SequenceKey decoded = DecodeSequence(static_cast<char>(introducer), body);
  if (decoded.key != Key::None) {
    AppendKey(out, decoded.key, decoded.alt, decoded.shift);
    out.back().ctrl = decoded.ctrl;
  }
  return source.Next();
}

// Handles what follows an Escape and returns the next unit still to be
// translated.
RawKey TranslateAfterEscape(RawKeySource& source, std::vector<InputEvent>& out) {
  RawKey next = source.Next();
  if (next.kind == RawKey::Kind::None || IsChar(next, kEscape)) {
    AppendKey(out, Key::Escape);
    return next;
  }
  if (IsChar(next, '[') || IsChar(next, 'O')) {
    RawKey after = source.Next();
    if (after.kind == RawKey::Kind::None) {
      AppendChar(out, next.value, true);  // Alt+[ or Alt+O typed alone
      return after;
    }
    if (after.kind != RawKey::Kind::Char || after.value > 0x7e) return after;
    return TranslateSequence(source, next.value, after, out);
  }
  if (next.kind == RawKey::Kind::Click) {
    AppendKey(out, Key::Escape);
    return next;
  }
  Translate(next, true, out);
  return source.Next();
}

}  // namespace

std::string EncodeUtf8(char32_t ch) {
  std::string bytes;
  if (ch < 0x80) {
    bytes += static_cast<char>(ch);
  } else if (ch < 0x800) {
    bytes += static_cast<char>(0xc0 | (ch >> 6));
    bytes += static_cast<char>(0x80 | (ch & 0x3f));
  } else if (ch < 0x10000) {
    if (ch >= 0xd800 && ch < 0xe000) return {};
    bytes += static_cast<char>(0xe0 | (ch >> 12));
    bytes += static_cast<char>(0x80 | ((ch >> 6) & 0x3f));
    bytes += static_cast<char>(0x80 | (ch & 0x3f));
  } else if (ch <= 0x10ffff) {
    bytes += static_cast<char>(0xf0 | (ch >> 18));
    bytes += static_cast<char>(0x80 | ((ch >> 12) & 0x3f));
    bytes += static_cast<char>(0x80 | ((ch >> 6) & 0x3f));
    bytes += static_cast<char>(0x80 | (ch & 0x3f));
  }
  return bytes;
}

void TranslateKeys(RawKeySource& source, std::vector<InputEvent>& out) {
  RawKey raw = source.Next();
  while (raw.kind != RawKey::Kind::None) {
    if (IsChar(raw, kEscape)) {
      raw = TranslateAfterEscape(source, out);
      continue;
    }
    Translate(raw, false, out);
    raw = source.Next();
  }
}

}  // namespace platform::terminal
