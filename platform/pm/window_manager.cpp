// Z-order and activation of top-level windows, and the focus.
#include "pm/window_manager.h"

#include <algorithm>
#include <atomic>

#include "display/display_registry.h"
#include "pm/compositor.h"
#include "pm/messages.h"
#include "pm/window.h"

namespace platform::pm {
namespace {

std::vector<HWND> g_zorder;  // bottom first
HWND g_active = NULLHANDLE;
HWND g_focus = NULLHANDLE;
std::atomic<int> g_alarms{0};

bool IsTopLevel(const Window& w) { return w.parent == HWND_DESKTOP; }

// The top-most visible top-level window other than `except`; one that
// comes first for the activation (a message box) before any other.
HWND TopMostVisible(HWND except) {
  HWND any = NULLHANDLE;
  for (auto it = g_zorder.rbegin(); it != g_zorder.rend(); ++it) {
    if (*it == except || !IsVisible(*it)) continue;
    Window* w = FindWindow(*it);
    if (w != nullptr && w->firstForActivation) return *it;
    if (any == NULLHANDLE) any = *it;
  }
  return any;
}

void Raise(HWND top) {
  auto it = std::find(g_zorder.begin(), g_zorder.end(), top);
  if (it == g_zorder.end()) return;
  g_zorder.erase(it);
  g_zorder.push_back(top);
}

bool IsDescendant(HWND hwnd, HWND top) { return hwnd != NULLHANDLE && TopLevelOf(hwnd) == top; }

// Moves the focus without touching activation.
void MoveFocus(HWND hwnd) {
  HWND old = g_focus;
  if (old == hwnd) return;
  g_focus = hwnd;
  if (Window* top = FindWindow(TopLevelOf(hwnd))) top->lastFocus = hwnd;
  if (old != NULLHANDLE && FindWindow(old) != nullptr)
    SendMsg(old, WM_SETFOCUS, MPFROMHWND(hwnd), MPFROMSHORT(FALSE));
  if (hwnd != NULLHANDLE && FindWindow(hwnd) != nullptr)
    SendMsg(hwnd, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
  Invalidate();
}

// A top-level window that goes away or is hidden hands the activation to
// the top-most visible window left.
void Deactivate(HWND top) {
  if (g_focus != NULLHANDLE && TopLevelOf(g_focus) == top) g_focus = NULLHANDLE;
  if (g_active != top) return;
  g_active = NULLHANDLE;
  HWND next = TopMostVisible(top);
  if (next != NULLHANDLE) Activate(next);
}

}  // namespace

void WindowCreated(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (w != nullptr && IsTopLevel(*w)) g_zorder.push_back(hwnd);
  Invalidate();
}

void WindowDestroyed(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (w == nullptr) return;
  if (g_focus == hwnd) g_focus = NULLHANDLE;
  if (IsTopLevel(*w)) {
    g_zorder.erase(std::remove(g_zorder.begin(), g_zorder.end(), hwnd), g_zorder.end());
    Deactivate(hwnd);
  }
  Invalidate();
}

void ShowWindow(HWND hwnd, bool show) {
  Window* w = FindWindow(hwnd);
  if (w == nullptr) return;
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible == show) return;
  if (show)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~static_cast<ULONG>(WS_VISIBLE);
  if (!show && IsTopLevel(*w)) Deactivate(hwnd);
  if (!show && g_focus != NULLHANDLE && IsDescendant(g_focus, hwnd)) g_focus = NULLHANDLE;
  Invalidate();
}

bool IsVisible(HWND hwnd) {
  for (Window* w = FindWindow(hwnd); w != nullptr; w = FindWindow(w->parent)) {
    if ((w->style & WS_VISIBLE) == 0) return false;
    if (IsTopLevel(*w)) return true;
  }
  return false;
}

void Activate(HWND top) {
  Window* w = FindWindow(top);
  if (w == nullptr || !IsTopLevel(*w)) return;
  Raise(top);
  g_active = top;
  HWND want = IsDescendant(w->lastFocus, top) && FindWindow(w->lastFocus) ? w->lastFocus : top;
  if (!IsDescendant(g_focus, top)) MoveFocus(want);
  Invalidate();
}

HWND ActiveWindow() { return g_active; }

void BringToTop(HWND top) {
  Raise(top);
  Invalidate();
}

void SendToBottom(HWND top) {
  auto it = std::find(g_zorder.begin(), g_zorder.end(), top);
  if (it == g_zorder.end()) return;
  g_zorder.erase(it);
  g_zorder.insert(g_zorder.begin(), top);
  Invalidate();
}

void PlaceBelow(HWND top, HWND above) {
  auto it = std::find(g_zorder.begin(), g_zorder.end(), top);
  if (it == g_zorder.end() || top == above) return;
  g_zorder.erase(it);
  auto at = std::find(g_zorder.begin(), g_zorder.end(), above);
  g_zorder.insert(at, top);
  Invalidate();
}

void ActivateNext() {
  // The bottom-most visible window comes to the top: repeated, this walks
  // through all of them. A disabled window (one whose owned box is up) is
  // passed over: it would take no keys.
  for (HWND hwnd : g_zorder) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr || (w->style & WS_DISABLED) != 0) continue;
    if (hwnd != g_active && IsVisible(hwnd)) {
      Activate(hwnd);
      return;
    }
  }
}

std::vector<HWND> ZOrder() {
  std::vector<HWND> out;
  for (HWND hwnd : g_zorder)
    if (FindWindow(hwnd) != nullptr) out.push_back(hwnd);
  return out;
}

HWND Focus() { return g_focus; }

bool SetFocus(HWND hwnd) {
  if (hwnd == HWND_DESKTOP) hwnd = NULLHANDLE;
  HWND top = TopLevelOf(hwnd);
  if (top != NULLHANDLE && top != g_active) {
    Raise(top);
    g_active = top;
  }
  MoveFocus(hwnd);
  return true;
}

void Alarm() {
  ++g_alarms;
  display::CurrentDisplay().Bell();
}

int AlarmCount() { return g_alarms.load(); }

}  // namespace platform::pm
