// The button control: push buttons, which post WM_COMMAND to their owner,
// and (auto) radio buttons and check boxes, which keep a check state.
#include "controls/button.h"

#include <cctype>

#include "controls/control_base.h"
#include "controls/groups.h"
#include "display/painter.h"
#include "pm/compositor.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "pm/window_manager.h"

namespace platform::controls {
namespace {

struct ButtonState : pm::ControlState {
  USHORT check = 0;
};

ButtonState* StateOf(pm::Window& w) { return static_cast<ButtonState*>(w.control.get()); }

ULONG Kind(const pm::Window& w) { return w.style & BS_PRIMARYSTYLES; }
bool IsRadio(const pm::Window& w) {
  return Kind(w) == BS_RADIOBUTTON || Kind(w) == BS_AUTORADIOBUTTON;
}
bool IsCheckBox(const pm::Window& w) {
  return Kind(w) == BS_CHECKBOX || Kind(w) == BS_AUTOCHECKBOX;
}

void Paint(pm::Window& w, display::Painter& painter) {
  bool focused = pm::Focus() == w.hwnd;
  display::Role role = focused ? display::Role::ButtonFocused : display::Role::Button;
  if (IsRadio(w) || IsCheckBox(w)) {
    display::MarkKind kind = IsRadio(w) ? display::MarkKind::Radio : display::MarkKind::Check;
    int x = painter.Mark(0, 0, kind, StateOf(w)->check != 0, role);
    int width = painter.Text(x, 0, w.text, role, true);
    // Round the text, where the colours do not show the focus already.
    if (focused) painter.FocusEmphasis(display::Rect{x - 1, 0, width + 2, painter.Height()});
    return;
  }
  display::Rect face{0, 0, painter.Width(), painter.Height()};
  display::ButtonLook look;
  look.focused = focused;
  look.isDefault = (w.style & BS_DEFAULT) != 0;
  // The face shows the focus (look.focused).
  painter.PushButton(face, w.text, role, look);
}

// A user's selection: an auto radio button checks itself and unchecks the
// other radio buttons of its group; a push button posts its command.
void Click(pm::Window& w) {
  HWND hwnd = w.hwnd;
  if (Kind(w) == BS_AUTORADIOBUTTON) {
    for (HWND other : RadioButtonsOf(GroupOf(hwnd)))
      if (other != hwnd) pm::SendMsg(other, BM_SETCHECK, MPFROMSHORT(0));
    pm::SendMsg(hwnd, BM_SETCHECK, MPFROMSHORT(1));
  } else if (Kind(w) == BS_AUTOCHECKBOX) {
    StateOf(w)->check = StateOf(w)->check ? 0 : 1;
  }
  pm::Window* again = pm::FindWindow(hwnd);
  if (again == nullptr) return;
  if (Kind(*again) == BS_PUSHBUTTON) {
    pm::PostMsg(again->owner, WM_COMMAND, MPFROMSHORT(again->id),
                MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
  } else {
    pm::SendMsg(again->owner, WM_CONTROL, MPFROM2SHORT(again->id, kBnClicked), MPFROMHWND(hwnd));
  }
  pm::Invalidate();
}

// The position of the checked radio button among the radio buttons of the
// group, or -1.
LONG CheckIndex(HWND hwnd) {
  LONG index = 0;
  for (HWND radio : RadioButtonsOf(GroupOf(hwnd))) {
    if (SHORT1FROMMR(pm::SendMsg(radio, BM_QUERYCHECK)) != 0) return index;
    ++index;
  }
  return -1;
}

MRESULT OnChar(pm::Window& w, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  USHORT vk = SHORT2FROMMP(mp2);
  if ((flags & KC_KEYUP) == 0 && (flags & (KC_ALT | KC_CTRL)) == 0) {
    bool space = vk == VK_SPACE || ((flags & KC_CHAR) && SHORT1FROMMP(mp2) == ' ');
    bool enter = (flags & KC_VIRTUALKEY) && (vk == VK_NEWLINE || vk == VK_ENTER);
    if (space || (enter && Kind(w) == BS_PUSHBUTTON)) {
      Click(w);
      return MRFROMSHORT(TRUE);
    }
  }
  return DefControlProc(w.hwnd, WM_CHAR, mp1, mp2);
}

MRESULT DlgCode(const pm::Window& w) {
  if (IsRadio(w)) return MRFROMLONG(DLGC_BUTTON | DLGC_RADIOBUTTON);
  if (Kind(w) == BS_PUSHBUTTON) return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON);
  return MRFROMLONG(DLGC_BUTTON);
}

bool MatchesMnemonic(const pm::Window& w, MPARAM mp1) {
  char letter = MnemonicOf(w.text.c_str());
  int typed = CHAR1FROMMP(mp1);
  return letter != 0 && std::tolower(static_cast<unsigned char>(letter)) == std::tolower(typed);
}

}  // namespace

MRESULT EXPENTRY ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  pm::Window* w = pm::FindWindow(hwnd);
  if (w == nullptr) return nullptr;
  switch (msg) {
    case WM_CREATE:
      w->control = std::make_unique<ButtonState>();
      return nullptr;
    case WM_PAINT:
      Paint(*w, *static_cast<display::Painter*>(mp1));
      return nullptr;
    case WM_CHAR:
      return OnChar(*w, mp1, mp2);
    case WM_BUTTON1DOWN:
      if ((w->style & BS_NOPOINTERFOCUS) == 0) pm::SetFocus(hwnd);
      if (pm::Window* again = pm::FindWindow(hwnd)) Click(*again);
      return MRFROMSHORT(TRUE);
    case BM_CLICK:
      Click(*w);
      return nullptr;
    case BM_SETCHECK: {
      // Checking an auto radio button unchecks the rest of its group, so
      // that a group never shows two choices.
      if (Kind(*w) == BS_AUTORADIOBUTTON && SHORT1FROMMP(mp1) != 0) {
        for (HWND other : RadioButtonsOf(GroupOf(hwnd)))
          if (other != hwnd) pm::SendMsg(other, BM_SETCHECK, MPFROMSHORT(0));
        w = pm::FindWindow(hwnd);
        if (w == nullptr) return nullptr;
      }
      USHORT old = StateOf(*w)->check;
      StateOf(*w)->check = SHORT1FROMMP(mp1);
      pm::Invalidate();
      return MRFROMSHORT(old);
    }
    case BM_QUERYCHECK:
      return MRFROMSHORT(StateOf(*w)->check);
    case BM_QUERYCHECKINDEX:
      return MRFROMLONG(static_cast<ULONG>(CheckIndex(hwnd)));
    case WM_QUERYDLGCODE:
      return DlgCode(*w);
    case WM_MATCHMNEMONIC:
      return MRFROMSHORT(MatchesMnemonic(*w, mp1) ? TRUE : FALSE);
    default:
      return DefControlProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace platform::controls
