// The C0 control codes that the terminal's input and a program's output
// are read by.
#pragma once

namespace platform::text {

inline constexpr unsigned char kBell = 0x07;
inline constexpr unsigned char kCancel = 0x18;
inline constexpr unsigned char kSubstitute = 0x1a;
inline constexpr unsigned char kEscape = 0x1b;
inline constexpr unsigned char kDelete = 0x7f;

}  // namespace platform::text
