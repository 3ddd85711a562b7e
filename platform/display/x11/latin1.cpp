/*
 * Converts text between Latin-1 and UTF-8, byte by byte.
 */
#include "display/x11/latin1.h"

namespace platform::display::x11 {

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (char c : latin1) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8.push_back(c);
    } else {
      // The top two bits go into the lead byte, the low six into the next: 0xe9 becomes 0xc3 0xa9.
      utf8.push_back(static_cast<char>(0xc0 | byte >> 6));
      utf8.push_back(static_cast<char>(0x80 | (byte & 0x3f)));
    }
  }
  return utf8;
}

// On false, latin1 keeps the characters converted before the failure.
bool Utf8ToLatin1(std::string_view utf8, std::string& latin1) {
  latin1.clear();
  latin1.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      latin1.push_back(utf8[i]);
      continue;
    }
    // U+0080..U+00FF are the two-byte sequences C2 80 .. C3 BF.
    if ((byte != 0xc2 && byte != 0xc3) || i + 1 == utf8.size()) return false;
    auto next = static_cast<unsigned char>(utf8[i + 1]);
    if ((next & 0xc0) != 0x80) return false;
    // The reverse split: 0xc3 0xa9 gives 3 << 6 | 0x29 = 0xe9.
    latin1.push_back(static_cast<char>((byte & 0x03) << 6 | (next & 0x3f)));
    ++i;
  }
  return true;
}

}  // namespace platform::display::x11
