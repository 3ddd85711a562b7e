/*
 * Maps a role to its background and text colours, and a cell's ink number to an RGB value. Both
 * are plain lookups without state, so the painter can ask again for each thing it draws.
 */
#include "display/x11/look_colours.h"

#include <array>

namespace platform::display::x11 {
namespace {

struct RoleEntry {
  Role role;
  RoleColours colours;
};

// Each role's background and text.
constexpr std::array kRoleTable{
    RoleEntry{Role::Desktop, {0x008080, kWhite}},
    RoleEntry{Role::Window, {kLightGrey, kBlack}},
    RoleEntry{Role::Border, {kLightGrey, kDarkGrey}},
    RoleEntry{Role::Title, {kLightGrey, kDarkGrey}},
    RoleEntry{Role::TitleActive, {kDarkBlue, kWhite}},
    RoleEntry{Role::Field, {kWhite, kBlack}},
    RoleEntry{Role::FieldFocused, {kWhite, kBlack}},
    RoleEntry{Role::Button, {kLightGrey, kBlack}},
    RoleEntry{Role::ButtonFocused, {kLightGrey, kBlack}},
    RoleEntry{Role::Icon, {kLightGrey, kBlack}},
    RoleEntry{Role::WindowList, {kWhite, kBlack}},
    RoleEntry{Role::WindowListActive, {kDarkBlue, kWhite}},
    RoleEntry{Role::Notice, {kLightGrey, kBlack}},
    RoleEntry{Role::Selection, {kDarkBlue, kWhite}},
    RoleEntry{Role::Inked, {kSessionBackground, kSessionForeground}},
};

// The sixteen basic colours of a text session.
constexpr std::array<Rgb, 16> kBasic{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
    0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff,
};

}  // namespace

RoleColours ColoursOf(Role role) {
  for (const RoleEntry& entry : kRoleTable) {
    if (entry.role == role) return entry.colours;
  }
  // A role without a table entry gets the struct's defaults, black on light grey.
  return RoleColours{};
}

Rgb InkColour(uint32_t ink, Rgb fallback) {
  if (ink == kInkDefault) return fallback;
  // Tested before the palette ranges, since a marked 24-bit colour is no palette index.
  if (ink & kInkRgb) return ink & 0xffffff;
  if (ink < 16) return kBasic[ink];
  if (ink < 232) {
    // The 6 x 6 x 6 cube.
    uint32_t n = ink - 16;
    // The steps are 0, 95, 135, 175, 215 and 255. Ink 208 gives n = 192, digits 5, 2, 0, and so
    // 0xff8700.
    auto level = [](uint32_t v) -> Rgb { return v == 0 ? 0 : 55 + v * 40; };
    return level(n / 36) << 16 | level(n / 6 % 6) << 8 | level(n % 6);
  }
  if (ink < 256) {
    // Greys run from 8 (ink 232) to 238 (ink 255); ink 244 gives 128, or 0x808080.
    Rgb grey = 8 + (ink - 232) * 10;
    return grey << 16 | grey << 8 | grey;
  }
  return fallback;
}

}  // namespace platform::display::x11
