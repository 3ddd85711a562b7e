// UTF-8, as every layer reads and cuts it: strict decoding for what is
// typed and pasted (nothing but whole, valid characters), lenient reading
// for what is shown (a byte of no character stands for itself), and cuts
// that never split a character in two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// The length of the valid UTF-8 character at the start of `bytes` and its
// code point: 0 when the first byte does not start a valid character
// (overlong forms, surrogates and values past U+10FFFF are refused), -1
// when `bytes` ends before the character does (it may still be valid).
int DecodeUtf8(std::string_view bytes, char32_t& ch);

// The UTF-8 bytes of a code point; empty for a surrogate or a value past
// U+10FFFF.
std::string EncodeUtf8(char32_t ch);

// True for a character that is typed as text: no C0 or C1 control, no
// DEL, no surrogate, nothing past U+10FFFF.
constexpr bool IsPrintable(char32_t ch) {
  if (ch < 0x20 || ch == 0x7f) return false;
  if (ch >= 0x80 && ch < 0xa0) return false;
  if (ch >= 0xd800 && ch < 0xe000) return false;
  return ch <= 0x10ffff;
}

// True for a byte that continues a character (10xxxxxx).
constexpr bool IsContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

// The bytes of the character at `pos` as text is shown: a whole, valid
// character, else one byte that stands for itself; 0 at the end.
size_t CharLength(std::string_view text, size_t pos);

// Reads the character at `pos` as text is shown (a byte of no character
// stands for the code point of its value) and moves `pos` past it.
char32_t NextChar(std::string_view text, size_t& pos);

// Where the character that ends at `pos` starts (as CharLength reads it).
size_t CharStartBefore(std::string_view text, size_t pos);

// The longest start of `text` of at most `maxBytes` bytes that does not
// cut a character in two. Bytes that are no UTF-8 may be cut anywhere.
size_t FitUtf8(std::string_view text, size_t maxBytes);

// How many bytes of `bytes` come before a character cut off by their end
// (one whose rest may still come); all of them when none is.
size_t BeforeCutOffChar(std::string_view bytes);

// The whole, valid, printable characters of `text`, in order, at most
// `maxBytes` bytes of them: controls (C0, DEL, C1) and bytes of no
// character are left out.
std::string PrintableText(std::string_view text, size_t maxBytes);

}  // namespace platform::text
