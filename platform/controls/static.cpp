// The static control: a text (SS_TEXT, wrapped with DT_WORDBREAK), a group
// box (SS_GROUPBOX: a frame with its text in the top line), or a message
// box's icon.
#include "controls/static.h"

#include <string>
#include <utility>

#include "controls/control_base.h"
#include "controls/wrap_text.h"
#include "pm/canvas.h"
#include "pm/window.h"

namespace platform::controls {

namespace {

void Paint(pm::Window& w, pm::Canvas& canvas) {
  ULONG kind = w.style & 0x000f;
  if (kind == SS_GROUPBOX) {
    canvas.Box(0, 0, canvas.Width(), canvas.Height(), display::Role::Border);
    if (!w.text.empty()) canvas.Text(1, 0, " " + w.text + " ", display::Role::Window, true);
    return;
  }
  if (kind == kSsIcon) {
    canvas.Text(0, 0, w.text, display::Role::Icon);
    return;
  }
  if ((w.style & DT_WORDBREAK) == 0) {
    canvas.Text(0, 0, w.text, display::Role::Window, true);
    return;
  }
  int row = 0;
  for (const auto& line : WrapText(w.text, canvas.Width()))
    canvas.Text(0, row++, line, display::Role::Window);
}

}  // namespace

MRESULT EXPENTRY StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      if (pm::Window* w = pm::FindWindow(hwnd)) Paint(*w, *static_cast<pm::Canvas*>(mp1));
      return nullptr;
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_STATIC);
    case WM_HITTEST:
      // Texts and group boxes let clicks through to the window beneath.
      return MRFROMSHORT(HT_TRANSPARENT);
    default:
      return DefControlProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace platform::controls
