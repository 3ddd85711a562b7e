// The frame control: a border with the title in its top line. Dialogs and
// message boxes are frames.
#include "controls/frame.h"

#include "controls/control_base.h"
#include "pm/canvas.h"
#include "pm/window.h"
#include "pm/window_manager.h"

namespace platform::controls {
namespace {

void PaintFrame(HWND hwnd, pm::Canvas& canvas) {
  pm::Window* w = pm::FindWindow(hwnd);
  if (w == nullptr || w->placement.fullScreen) return;  // its client covers it all
  bool active = pm::ActiveWindow() == hwnd;
  canvas.Fill(display::Role::Window);
  canvas.Box(0, 0, canvas.Width(), canvas.Height(), display::Role::Border);
  if ((w->frameFlags & FCF_TITLEBAR) == 0 && !w->placement.centred) return;
  display::Role role = active ? display::Role::TitleActive : display::Role::Title;
  // The whole top line between the corners is the title bar.
  for (int x = 1; x < canvas.Width() - 1; ++x) canvas.Put(x, 0, U' ', role);
  int cols = pm::TextColumns(w->text);
  int x = std::max(1, (canvas.Width() - cols) / 2);
  canvas.Text(x, 0, w->text, role);
}

}  // namespace

MRESULT EXPENTRY FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      PaintFrame(hwnd, *static_cast<pm::Canvas*>(mp1));
      return nullptr;
    case WM_CHAR:
      return nullptr;  // a frame is nobody's item: keys end here
    default:
      return DefControlProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace platform::controls
