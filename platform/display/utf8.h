// UTF-8 as the terminal's input and pasted text are read: strictly, so that
// nothing but whole, valid characters is ever typed. Header-only, for the
// key decoder, the window manager's paste rule and their fuzz target alike.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The length of the valid UTF-8 character at the start of `bytes` and its
// code point: 0 when the first byte does not start a valid character
// (overlong forms, surrogates and values past U+10FFFF are refused), -1
// when `bytes` ends before the character does (it may still be valid).
inline int DecodeUtf8(std::string_view bytes, char32_t& ch) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char first = at(0);
  int length;
  char32_t value;
  if (first < 0x80) {
    ch = first;
    return 1;
  } else if (first >= 0xc2 && first <= 0xdf) {
    length = 2;
    value = first & 0x1f;
  } else if (first >= 0xe0 && first <= 0xef) {
    length = 3;
    value = first & 0x0f;
  } else if (first >= 0xf0 && first <= 0xf4) {
    length = 4;
    value = first & 0x07;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<size_t>(i) >= bytes.size()) return -1;
    unsigned char next = at(static_cast<size_t>(i));
    if ((next & 0xc0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3f);
    // Overlong forms, surrogates and values past U+10FFFF are refused as
    // soon as the second byte shows them.
    if (i == 1) {
      if (length == 3 && value < 0x20) return 0;
      if (length == 3 && value >= 0x360 && value < 0x380) return 0;
      if (length == 4 && (value < 0x10 || value > 0x10f)) return 0;
    }
  }
  ch = value;
  return length;
}

// The UTF-8 bytes of a code point; empty for a surrogate or a value past
// U+10FFFF.
inline std::string EncodeUtf8(char32_t ch) {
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

// True for a character that is typed as text: no C0 or C1 control, no
// DEL, no surrogate, nothing past U+10FFFF.
constexpr bool IsPrintable(char32_t ch) {
  if (ch < 0x20 || ch == 0x7f) return false;
  if (ch >= 0x80 && ch < 0xa0) return false;
  if (ch >= 0xd800 && ch < 0xe000) return false;
  return ch <= 0x10ffff;
}

}  // namespace platform
