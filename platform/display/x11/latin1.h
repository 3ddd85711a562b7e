// Latin-1 (ISO 8859-1), the X protocol's own text, and UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform::display::x11 {

std::string Latin1ToUtf8(std::string_view latin1);

// UTF-8 text as Latin-1, when every character of it is one of Latin-1's;
// false for anything else (other characters, broken sequences).
bool Utf8ToLatin1(std::string_view utf8, std::string& latin1);

}  // namespace platform::display::x11
