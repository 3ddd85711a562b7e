// The frame control: the window's decoration, its border and title bar, as
// the display draws it. Dialogs and message boxes are frames.
#include "controls/frame.h"

#include "controls/control_base.h"
#include "display/painter.h"
#include "pm/window.h"
#include "pm/window_manager.h"

namespace platform::controls {
namespace {

void PaintFrame(HWND hwnd, display::Painter& painter) {
  pm::Window* w = pm::FindWindow(hwnd);
  if (w == nullptr || w->placement.fullScreen) return;  // its client covers it all
  bool titleBar = (w->frameFlags & FCF_TITLEBAR) != 0 || w->placement.centred;
  painter.WindowFrame(display::Rect{0, 0, painter.Width(), painter.Height()}, w->text,
                      pm::ActiveWindow() == hwnd, titleBar);
}

}  // namespace

MRESULT EXPENTRY FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      PaintFrame(hwnd, *static_cast<display::Painter*>(mp1));
      return nullptr;
    case WM_CHAR:
      return nullptr;  // a frame is nobody's item: keys end here
    default:
      return DefControlProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace platform::controls
