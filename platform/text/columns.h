// The columns a character takes on a character-cell screen, as the C
// library measures them (wcwidth() in the locale of the process), which is
// how the terminal measures them too.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::text {

// The C library's measure: 1 or 2 columns; 0 for a mark drawn over the
// character before it; -1 for a character it cannot show (a control, a
// surrogate, a value past U+10FFFF).
int HostColumns(char32_t ch);

// The columns a character takes in a cell grid: 2 for the wide ones (CJK,
// most emoji), else 1.
int CharColumns(char32_t ch);

// True for a character that takes no column of its own: a mark drawn over
// the character before it.
bool IsCombiningMark(char32_t ch);

// The bytes of the longest start of `text` (read as NextChar reads it)
// that fits in `columns`, never ending inside a character; at least one
// character when `text` has one.
size_t FitColumns(std::string_view text, int columns);

}  // namespace platform::text
