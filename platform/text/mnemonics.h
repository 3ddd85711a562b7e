// Texts with mnemonic marks: "~" is not shown but marks the character
// after it (the letter that chooses a control with Alt); "~~" shows a
// marked "~".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace platform::text {

// Calls `shown(ch, marked)` for each character of `text` as it is shown
// (UTF-8; bytes that are not UTF-8 stand for themselves); without
// `mnemonics`, every character is shown as it is.
template <typename Shown>
void ForEachShownChar(std::string_view text, bool mnemonics, Shown shown) {
  bool mark = false;
  for (size_t pos = 0; pos < text.size();) {
    char32_t ch = NextChar(text, pos);
    if (mnemonics && ch == U'~' && !mark) {
      mark = true;
      continue;
    }
    shown(ch, mark);
    mark = false;
  }
}

// The characters shown, and which of them are marked.
struct ShownText {
  std::u32string chars;
  std::vector<bool> marked;
};
ShownText WithoutMnemonics(std::string_view text, bool mnemonics);

}  // namespace platform::text
