/*
 * Turns a keysym, a modifier mask and looked-up text into a key event, and recognises the paste
 * shortcuts. TranslateKey tries named keys first, then Ctrl with a letter or space, and last the
 * text itself. That order matters because Return, Tab or Ctrl+C also carry control characters as
 * text.
 */
#include "display/x11/key_translation.h"

#include <X11/keysym.h>

#include <array>

#include "text/utf8.h"

#undef None

namespace platform::display::x11 {
namespace {

struct NamedKey {
  KeySym sym;
  Key key;
};

constexpr std::array kNamedKeys{
    NamedKey{XK_Tab, Key::Tab},
    NamedKey{XK_ISO_Left_Tab, Key::BackTab},
    NamedKey{XK_KP_Tab, Key::Tab},
    NamedKey{XK_Return, Key::Enter},
    NamedKey{XK_KP_Enter, Key::Enter},
    NamedKey{XK_Escape, Key::Escape},
    NamedKey{XK_BackSpace, Key::Backspace},
    NamedKey{XK_Delete, Key::Delete},
    NamedKey{XK_KP_Delete, Key::Delete},
    NamedKey{XK_Insert, Key::Insert},
    NamedKey{XK_KP_Insert, Key::Insert},
    NamedKey{XK_Home, Key::Home},
    NamedKey{XK_KP_Home, Key::Home},
    NamedKey{XK_End, Key::End},
    NamedKey{XK_KP_End, Key::End},
    NamedKey{XK_Left, Key::Left},
    NamedKey{XK_KP_Left, Key::Left},
    NamedKey{XK_Right, Key::Right},
    NamedKey{XK_KP_Right, Key::Right},
    NamedKey{XK_Up, Key::Up},
    NamedKey{XK_KP_Up, Key::Up},
    NamedKey{XK_Down, Key::Down},
    NamedKey{XK_KP_Down, Key::Down},
    NamedKey{XK_Prior, Key::PageUp},
    NamedKey{XK_KP_Prior, Key::PageUp},
    NamedKey{XK_Next, Key::PageDown},
    NamedKey{XK_KP_Next, Key::PageDown},
    NamedKey{XK_KP_F1, Key::F1},
    NamedKey{XK_KP_F2, Key::F2},
    NamedKey{XK_KP_F3, Key::F3},
    NamedKey{XK_KP_F4, Key::F4},
};

Key NamedKeyOf(KeySym sym) {
  // XK_F1 to XK_F12 are consecutive keysyms: XK_F5 - XK_F1 + 1 gives 5.
  if (sym >= XK_F1 && sym <= XK_F12) return FunctionKey(static_cast<int>(sym - XK_F1) + 1);
  for (const NamedKey& named : kNamedKeys) {
    if (named.sym == sym) return named.key;
  }
  // Tells TranslateKey to go on to the text. The name is usable because X's None macro is
  // undefined above.
  return Key::None;
}

// The text is one or more whole characters that are typed as text.
bool PrintableText(std::string_view text) {
  if (text.empty()) return false;
  for (size_t pos = 0; pos < text.size();) {
    char32_t ch = 0;
    int length = text::DecodeUtf8(text.substr(pos), ch);
    // A broken sequence rejects the whole text; a length of zero must stop here too, or the loop
    // would not advance.
    if (length <= 0 || !text::IsPrintable(ch)) return false;
    pos += static_cast<size_t>(length);
  }
  return true;
}

}  // namespace

bool TranslateKey(KeySym sym, unsigned state, std::string_view text, InputEvent& out) {
  // Clears old contents first. On a false result out still holds the kind and modifiers, so
  // callers must go by the return value.
  out = InputEvent{};
  out.kind = InputEvent::Kind::Key;
  out.alt = (state & Mod1Mask) != 0;
  out.ctrl = (state & ControlMask) != 0;
  bool shift = (state & ShiftMask) != 0;
  if (Key key = NamedKeyOf(sym); key != Key::None) {
    // Shift+Tab may come as XK_ISO_Left_Tab or as XK_Tab with Shift; both end as BackTab.
    out.key = key == Key::Tab && shift ? Key::BackTab : key;
    out.shift = shift;
    return true;
  }
  if (out.ctrl) {
    if ((sym >= XK_a && sym <= XK_z) || (sym >= XK_A && sym <= XK_Z)) {
      // Shift or Caps Lock gives the upper-case keysym: XK_C (0x43) - 0x41 + 0x61 = 0x63, 'c'.
      // Shift itself is reported separately.
      char letter = static_cast<char>(sym >= XK_a ? sym : sym - XK_A + XK_a);
      out.key = Key::Char;
      out.text.assign(1, letter);
      out.shift = shift;
      return true;
    }
    if (sym == XK_space) {
      out.key = Key::Char;
      out.text = " ";
      return true;
    }
  }
  if (!PrintableText(text)) return false;
  out.key = Key::Char;
  out.text.assign(text);
  return true;
}

bool IsPasteKey(KeySym sym, unsigned state, bool grid) {
  bool shift = (state & ShiftMask) != 0;
  bool ctrl = (state & ControlMask) != 0;
  bool alt = (state & Mod1Mask) != 0;
  if (alt) return false;
  if ((sym == XK_Insert || sym == XK_KP_Insert) && shift && !ctrl) return true;
  // Shift has to match grid exactly, so Ctrl+Shift+V in an ordinary window is no paste. XK_V is
  // accepted for Caps Lock as well as Shift.
  return (sym == XK_v || sym == XK_V) && ctrl && shift == grid;
}

}  // namespace platform::display::x11
