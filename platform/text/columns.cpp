// Character widths, from the C library.
#include "text/columns.h"

#include <cwchar>

#include "text/utf8.h"

namespace platform::text {

namespace {

// No character below this one is wide.
constexpr char32_t kFirstWide = 0x1100;

bool IsCodePoint(char32_t ch) { return ch <= 0x10ffff && !(ch >= 0xd800 && ch < 0xe000); }

}  // namespace

// Surrogates and values past U+10FFFF get -1 here, before the cast to wchar_t.
int HostColumns(char32_t ch) {
  if (!IsCodePoint(ch)) return -1;
  return wcwidth(static_cast<wchar_t>(ch));
}

int CharColumns(char32_t ch) {
  if (ch < kFirstWide) return 1;
  // A mark (0) and an unshowable character (-1) both come out as 1 column.
  return HostColumns(ch) == 2 ? 2 : 1;
}

// The lower bound keeps out NUL, which wcwidth also measures as 0.
bool IsCombiningMark(char32_t ch) { return ch > 0x7f && HostColumns(ch) == 0; }

size_t FitColumns(std::string_view text, int columns) {
  size_t pos = 0;
  int used = 0;
  while (pos < text.size()) {
    size_t next = pos;
    int width = CharColumns(NextChar(text, next));
    // Without `pos > 0`, a 2-column character in 1 column would return 0.
    if (used + width > columns && pos > 0) break;
    used += width;
    pos = next;
  }
  return pos;
}

}  // namespace platform::text
