// Top-level windows on a display that shows them apart.
#include "pm/windows_apart.h"

#include <algorithm>
#include <map>

#include "pm/frame_window.h"
#include "pm/window_manager.h"

namespace platform::pm {
namespace {

// What the display was last told, on the thread that composes.
struct Shown {
  std::map<HWND, display::TopLevel> windows;
  HWND active = NULLHANDLE;
};

Shown& ShownState() {
  thread_local Shown shown;
  return shown;
}

// A box whose owner is the desktop stands over the window the user worked
// in: the oldest visible top-level window of its thread that is not a box.
HWND DesktopOwnedBoxOwner(HWND box) {
  for (HWND hwnd : TopLevelWindowsOfThread()) {
    Window* w = FindWindow(hwnd);
    if (hwnd != box && w != nullptr && IsVisible(hwnd) && !w->firstForActivation) return hwnd;
  }
  return NULLHANDLE;
}

// Sizes that follow the desktop, as the one-screen compositor places them.
void FitToDesktop(Window& w, display::Size desktop) {
  const Placement& at = w.placement;
  if (at.fullScreen || at.maximised)
    SizeWindow(w.hwnd, desktop.cx, desktop.cy);
  else if ((w.frameFlags & FCF_SIZEBORDER) != 0 && at.restoredCx > 0 && at.restoredCy > 0)
    SizeWindow(w.hwnd, at.restoredCx, at.restoredCy);
  // The window's own rectangle is its client area's origin: the desktop
  // places the window itself.
  w.rect.x = w.rect.y = 0;
}

}  // namespace

display::TopLevel DescribeTopLevel(const Window& w, display::Size desktop) {
  display::TopLevel t;
  t.id = w.hwnd;
  HWND owner = w.owner != NULLHANDLE && w.owner != HWND_DESKTOP ? TopLevelOf(w.owner) : NULLHANDLE;
  if (owner == NULLHANDLE && w.firstForActivation) owner = DesktopOwnedBoxOwner(w.hwnd);
  t.owner = owner;
  t.title = w.text;
  const Placement& at = w.placement;
  t.rect = display::Rect{0, 0, w.rect.cx, w.rect.cy};
  t.centred = at.centred;
  if (!at.centred) {
    t.rect.x = at.anchorX;
    t.rect.y = desktop.cy - at.anchorBottom - w.rect.cy;
  }
  t.visible = (w.style & WS_VISIBLE) != 0;
  t.sizable = (w.frameFlags & FCF_SIZEBORDER) != 0;
  Window* ownerRecord = FindWindow(w.owner);
  t.modal = w.firstForActivation && ownerRecord != nullptr && (ownerRecord->style & WS_DISABLED);
  t.fullScreen = at.fullScreen;
  t.maximised = at.maximised;
  t.gridCell = display::Size{at.gridCx, at.gridCy};
  return t;
}

std::vector<Window*> SyncTopLevels(display::Display& display) {
  Shown& shown = ShownState();
  display::Size desktop{std::max(1, display.Columns()), std::max(1, display.Rows())};
  std::vector<HWND> order = ZOrder();
  // Windows gone since the last time.
  for (auto it = shown.windows.begin(); it != shown.windows.end();) {
    if (std::find(order.begin(), order.end(), it->first) == order.end()) {
      display.RemoveTopLevel(it->first);
      it = shown.windows.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<Window*> visible;
  for (HWND hwnd : order) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr) continue;
    FitToDesktop(*w, desktop);
    display::TopLevel t = DescribeTopLevel(*w, desktop);
    auto known = shown.windows.find(hwnd);
    if (known == shown.windows.end() || !(known->second == t)) {
      display.UpdateTopLevel(t);
      shown.windows[hwnd] = t;
    }
    if (t.visible) visible.push_back(w);
  }
  HWND active = ActiveWindow();
  if (active != shown.active && active != NULLHANDLE && IsVisible(active)) {
    display.ActivateTopLevel(active);
  }
  shown.active = active;
  return visible;
}

void NoteDesktopActivation(HWND topLevel) { ShownState().active = topLevel; }

}  // namespace platform::pm
