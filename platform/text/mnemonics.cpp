// Texts with their mnemonic marks taken out.
#include "text/mnemonics.h"

namespace platform::text {

ShownText WithoutMnemonics(std::string_view text, bool mnemonics) {
  ShownText out;
  ForEachShownChar(text, mnemonics, [&out](char32_t ch, bool marked) {
    out.chars.push_back(ch);
    out.marked.push_back(marked);
  });
  return out;
}

}  // namespace platform::text
