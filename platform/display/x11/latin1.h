// Latin-1 (ISO 8859-1), the X protocol's own text, as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform::display::x11 {

std::string Latin1ToUtf8(std::string_view latin1);

}  // namespace platform::display::x11
