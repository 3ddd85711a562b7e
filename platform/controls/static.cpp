// The static control: a text (SS_TEXT, wrapped with DT_WORDBREAK), a group
// box (SS_GROUPBOX: a frame with its text in the top line), or a message
// box's icon.
#include "controls/static.h"

#include <string>
#include <utility>

#include "controls/control_base.h"
#include "controls/wrap_text.h"
#include "display/painter.h"
#include "pm/window.h"

namespace platform::controls {

namespace {

// A group box's etched border runs through the middle of its title, half
// a character box down; the title stands one character box in.
void Paint(pm::Window& w, display::Painter& painter) {
  ULONG kind = w.style & 0x000f;
  display::Size box = painter.CharBox();
  if (kind == SS_GROUPBOX) {
    int top = box.cy / 2;
    painter.Border(display::Rect{0, top, painter.Width(), painter.Height() - top},
                   display::Edge::Etched, display::Role::Border);
    if (!w.text.empty()) painter.Text(box.cx, 0, " " + w.text + " ", display::Role::Window, true);
    return;
  }
  if (kind == kSsIcon) {
    painter.Text(0, 0, w.text, display::Role::Icon);
    return;
  }
  if ((w.style & DT_WORDBREAK) == 0) {
    painter.Text(0, 0, w.text, display::Role::Window, true);
    return;
  }
  int y = 0;
  auto measure = [&](std::string_view piece) { return painter.TextWidth(piece); };
  for (const auto& line : WrapText(w.text, painter.Width(), measure)) {
    painter.Text(0, y, line, display::Role::Window);
    y += box.cy;
  }
}

}  // namespace

MRESULT EXPENTRY StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      if (pm::Window* w = pm::FindWindow(hwnd)) Paint(*w, *static_cast<display::Painter*>(mp1));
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
