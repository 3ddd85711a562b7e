// The dialog's rule for pasted text: what an entry field gets of a paste.
// Nothing pasted acts as a key. Tab and line breaks become one space each
// (CR LF is one line break); other control characters (C0, DEL, C1, and so
// the Escapes of sequences inside the paste, whose other bytes are text)
// are dropped; bytes that are no character are dropped one by one. A text
// session gets a paste as it is; only the dialog's fields take it so.
// Header-only, so that the key decoder's fuzz target checks it too.
#pragma once

#include <string>
#include <string_view>

#include "text/utf8.h"

namespace platform::pm {

class PasteRule {
 public:
  // A new paste: nothing of the one before carries over.
  void Begin() { afterReturn_ = false; }

  // The next character that the pasted `bytes` give from `at`, which moves
  // past every byte taken (dropped ones too); false when none is left.
  // `utf8`: the bytes are UTF-8, else of a single-byte code page. The
  // pieces of one paste are taken one after the other without Begin: a CR
  // that ends one and an LF that starts the next are one line break.
  bool Next(std::string_view bytes, size_t& at, bool utf8, std::string& character) {
    while (at < bytes.size()) {
      unsigned char first = static_cast<unsigned char>(bytes[at]);
      bool afterReturn = afterReturn_;
      afterReturn_ = first == '\r';
      if (first == '\n' && afterReturn) {
        ++at;
        continue;
      }
      if (first == '\t' || first == '\r' || first == '\n') {
        ++at;
        character = " ";
        return true;
      }
      size_t length = 1;
      char32_t ch = first;
      if (utf8) {
        int decoded = text::DecodeUtf8(bytes.substr(at), ch);
        // A character that is cut off or not UTF-8: its first byte goes.
        if (decoded > 0) length = static_cast<size_t>(decoded);
        if (decoded <= 0) ch = 0;
      }
      size_t start = at;
      at += length;
      if (!text::IsPrintable(ch)) continue;
      character.assign(bytes.substr(start, length));
      return true;
    }
    return false;
  }

 private:
  bool afterReturn_ = false;  // the last byte taken was a CR
};

}  // namespace platform::pm
