// Where top-level windows stand: the calls through which every layer
// places its windows (the window manager lays them out on the screen).
#include "pm/placement.h"

#include "pm/compositor.h"
#include "pm/window.h"
#include "pm/window_manager.h"

namespace platform::pm {
namespace {

// FindWindow knows only the calling thread's windows, so a top-level window of another thread
// gives nullptr too, and every call below then returns false.
Window* TopLevel(HWND top) {
  Window* w = FindWindow(top);
  return w != nullptr && w->parent == HWND_DESKTOP ? w : nullptr;
}

}  // namespace

bool CentreWindow(HWND top) {
  Window* w = TopLevel(top);
  if (w == nullptr) return false;
  w->placement.centred = true;
  Invalidate();
  return true;
}

bool AnchorWindow(HWND top, int x, int bottom) {
  Window* w = TopLevel(top);
  if (w == nullptr) return false;
  // Centring and anchor exclude each other; CentreWindow leaves the old anchor values in place and
  // only sets the flag.
  w->placement.centred = false;
  w->placement.anchorX = x;
  w->placement.anchorBottom = bottom;
  Invalidate();
  return true;
}

bool SetRestoredSize(HWND top, int cx, int cy) {
  Window* w = TopLevel(top);
  if (w == nullptr || (w->frameFlags & FCF_SIZEBORDER) == 0) return false;
  w->placement.restoredCx = cx;
  w->placement.restoredCy = cy;
  Invalidate();
  return true;
}

bool MaximiseWindow(HWND top, bool maximise) {
  Window* w = TopLevel(top);
  if (w == nullptr || (w->frameFlags & FCF_SIZEBORDER) == 0 || w->placement.fullScreen)
    return false;
  // Already in the wanted state: this counts as success, without a new layout or repaint.
  if (w->placement.maximised == maximise) return true;
  w->placement.maximised = maximise;
  // The flag is set before this, so that the layout sees it and the window has its new size when
  // the call returns.
  LayOut();
  Invalidate();
  return true;
}

bool SetFirstForActivation(HWND top) {
  Window* w = TopLevel(top);
  if (w == nullptr) return false;
  // Nothing is redrawn, as this matters only once the active window goes.
  w->firstForActivation = true;
  return true;
}

}  // namespace platform::pm
