// UTF-8: decoding, encoding and cutting at whole characters.
#include "text/utf8.h"

namespace platform::text {

namespace {

// A character takes at most this many bytes.
constexpr size_t kLongestChar = 4;

}  // namespace

int DecodeUtf8(std::string_view bytes, char32_t& ch) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // Read without a length check, so `bytes` must hold at least one byte.
  unsigned char first = at(0);
  int length;
  char32_t value;
  if (first < 0x80) {
    ch = first;
    // 0xc0 and 0xc1 are left out because they could only begin overlong two-byte forms.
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
    // Reached only while the bytes so far are valid: E2 82 gives -1, but E2 41 gives 0.
    if (static_cast<size_t>(i) >= bytes.size()) return -1;
    unsigned char next = at(static_cast<size_t>(i));
    if ((next & 0xc0) != 0x80) return 0;
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (next & 0x3f);
    // Overlong forms, surrogates and values past U+10FFFF are refused as
    // soon as the second byte shows them.
    if (i == 1) {
      // After two bytes a three-byte value still lacks six bits, so 0x20 stands for U+0800 and
      // 0x360 to 0x37f for the surrogates; a four-byte value lacks twelve, so 0x10 stands for
      // U+10000.
      if (length == 3 && value < 0x20) return 0;
      if (length == 3 && value >= 0x360 && value < 0x380) return 0;
      if (length == 4 && (value < 0x10 || value > 0x10f)) return 0;
    }
  }
  ch = value;
  return length;
}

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

size_t CharLength(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  char32_t ch = 0;
  int length = DecodeUtf8(text.substr(pos), ch);
  // Invalid (0) and cut-off (-1) both count as one byte, so a caller stepping by this length moves
  // on until the end.
  return length > 0 ? static_cast<size_t>(length) : 1;
}

char32_t NextChar(std::string_view text, size_t& pos) {
  char32_t ch = 0;
  // `pos` must be before the end of `text`, since DecodeUtf8 reads the first byte unchecked.
  int length = DecodeUtf8(text.substr(pos), ch);
  if (length <= 0) {
    // Through unsigned char, so that byte 0xE9 becomes U+00E9 even where char is signed.
    ch = static_cast<unsigned char>(text[pos]);
    length = 1;
  }
  pos += static_cast<size_t>(length);
  return ch;
}

size_t CharStartBefore(std::string_view text, size_t pos) {
  if (pos == 0) return 0;
  size_t start = pos - 1;
  while (start > 0 && pos - start < kLongestChar && IsContinuationByte(text[start])) --start;
  // The start found counts only if its character ends exactly at `pos`. For 'a' followed by a
  // stray 0x80 and `pos` 2, the walk reaches 0, but 'a' ends at 1, so the stray byte stands alone
  // and the result is 1.
  return start + CharLength(text, start) == pos ? start : pos - 1;
}

size_t FitUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  // Back to the start of the character that would be cut.
  size_t cut = maxBytes;
  while (cut > 0 && maxBytes - cut < kLongestChar - 1 && IsContinuationByte(text[cut])) --cut;
  // Still on a continuation byte after three steps back means no valid character spans the cut, so
  // the full `maxBytes` is kept.
  return IsContinuationByte(text[cut]) ? maxBytes : cut;
}

size_t BeforeCutOffChar(std::string_view bytes) {
  // Three bytes back are enough, because a cut-off character lacks at least one of its four.
  for (size_t start = bytes.size(); start > 0 && bytes.size() - start < kLongestChar;) {
    --start;
    if (IsContinuationByte(bytes[start])) continue;
    char32_t ch = 0;
    // The last byte that is no continuation decides: 'a' E2 82 gives 1, while a complete 'a' E2 82
    // AC gives 4.
    return DecodeUtf8(bytes.substr(start), ch) < 0 ? start : bytes.size();
  }
  return bytes.size();
}

std::string PrintableText(std::string_view text, size_t maxBytes) {
  std::string out;
  for (size_t pos = 0; pos < text.size();) {
    char32_t ch = 0;
    int length = DecodeUtf8(text.substr(pos), ch);
    if (length <= 0) {
      // Only one byte is dropped, so a valid character right behind it is still found.
      ++pos;
      continue;
    }
    size_t size = static_cast<size_t>(length);
    if (IsPrintable(ch)) {
      // Stops at the first character that does not fit, even if a shorter one follows, so the
      // result has no gap there.
      if (out.size() + size > maxBytes) break;
      out.append(text.substr(pos, size));
    }
    pos += size;
  }
  return out;
}

}  // namespace platform::text
