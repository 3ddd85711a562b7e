// The system's look on a graphical desktop: the colours of each role and
// of the 3-D borders, as 0xRRGGBB, in one table, and the colours a text
// session's cells name (the 256-colour palette and 24-bit colours).
#pragma once

#include <cstdint>

#include "display/screen.h"

namespace platform::display::x11 {

using Rgb = uint32_t;  // 0xRRGGBB

inline constexpr Rgb kWhite = 0xffffff;
inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kLightGrey = 0xcccccc;  // dialog background, button face
inline constexpr Rgb kDarkGrey = 0x808080;   // shadows, etched lines
inline constexpr Rgb kDarkBlue = 0x000080;   // selection

struct RoleColours {
  Rgb background = kLightGrey;
  Rgb text = kBlack;
  bool operator==(const RoleColours&) const = default;
};

RoleColours ColoursOf(Role role);

// A text session's colours: the default ones of its window.
inline constexpr Rgb kSessionForeground = 0xc0c0c0;
inline constexpr Rgb kSessionBackground = 0x000000;

// The colour an Ink value names (a number of the 256-colour palette, or a
// 24-bit colour marked by kInkRgb); `fallback` for kInkDefault.
Rgb InkColour(uint32_t ink, Rgb fallback);

}  // namespace platform::display::x11
