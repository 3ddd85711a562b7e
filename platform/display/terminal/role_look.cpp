// The colour scheme: a light grey dialog on a blue desktop, black-on-cyan
// entry fields, focus shown in cyan (buttons) or bright white on blue
// (fields), the active title, the window-list entry and an entry field's
// selection in bright white on black, and the size notice in white on red.
// Without colour the same distinctions are made with reverse video, bold
// and underline: a selection is bold in normal video inside the focused
// field's reverse video.
#include "display/terminal/role_look.h"

namespace platform::display::terminal {

namespace {

RoleLook ColourLook(Role role) {
  using enum Colour;
  switch (role) {
    case Role::Desktop:
      return {White, Blue, kPlain};
    case Role::Window:
    case Role::Border:
    case Role::Title:
    case Role::Button:
    case Role::WindowList:
      return {Black, White, kPlain};
    case Role::TitleActive:
    case Role::WindowListActive:
    case Role::Selection:
      return {White, Black, kBold};
    case Role::Field:
      return {Black, Cyan, kPlain};
    case Role::FieldFocused:
      return {White, Blue, kBold};
    case Role::ButtonFocused:
      return {Black, Cyan, kPlain};
    case Role::Icon:
      return {Red, White, kBold};
    case Role::Notice:
      return {White, Red, kBold};
    case Role::Inked:
      return {White, Black, kPlain};
  }
  return {};
}

RoleLook PlainLook(Role role) {
  using enum Colour;
  switch (role) {
    case Role::Desktop:
    case Role::Window:
    case Role::Border:
    case Role::Title:
    case Role::Button:
    case Role::WindowList:
      return {Default, Default, kPlain};
    case Role::TitleActive:
    case Role::WindowListActive:
    case Role::ButtonFocused:
      return {Default, Default, kReverse | kBold};
    case Role::Field:
      return {Default, Default, kUnderline};
    case Role::FieldFocused:
      return {Default, Default, kReverse};
    case Role::Icon:
    case Role::Selection:
      return {Default, Default, kBold};
    case Role::Notice:
      return {Default, Default, kReverse | kBold};
    case Role::Inked:
      return {Default, Default, kPlain};
  }
  return {};
}

}  // namespace

RoleLook LookOf(Role role, bool colour) { return colour ? ColourLook(role) : PlainLook(role); }

bool NoColorRequested(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace platform::display::terminal
