// The compositor: places the top-level windows on the screen, has every
// window paint itself through a painter in z-order, adds the window-list line
// (as the shell handed it over) at the bottom and hands the screen to the display.
#include "pm/compositor.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "display/cell_painter.h"
#include "display/display_registry.h"
#include "pm/frame_window.h"
#include "pm/messages.h"
#include "pm/private_messages.h"
#include "pm/text.h"
#include "pm/thread_state.h"
#include "pm/window.h"
#include "pm/window_list_line.h"
#include "pm/window_list_popup.h"
#include "pm/window_manager.h"
#include "pm/windows_apart.h"

namespace platform::pm {
namespace {

std::atomic<bool> g_dirty{true};
std::mutex g_uiMutex;
std::weak_ptr<MessageQueue> g_uiQueue;  // the queue of the thread that composes

Rect Intersect(const Rect& a, const Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.cx, b.x + b.cx), y1 = std::min(a.y + a.cy, b.y + b.cy);
  return Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The screen rectangle of a window's client area: a frame's lies inside its
// border (a full-screen frame has none); other windows have no border of
// their own.
Rect ClientArea(const Window& w) {
  int x, y;
  ScreenOrigin(w.hwnd, x, y);
  int b = BorderOf(w);
  return Rect{x + b, y + b, std::max(0, w.rect.cx - 2 * b), std::max(0, w.rect.cy - 2 * b)};
}

bool IsSizable(const Window& w) { return (w.frameFlags & FCF_SIZEBORDER) != 0; }

// Places a top-level window on a screen of `cols` x `rows` cells, whose
// last row is the window list's line.
void Place(Window& w, int cols, int rows) {
  int desktopRows = DesktopRows(rows);
  const Placement& at = w.placement;
  if (at.fullScreen || at.maximised) {
    w.rect.x = w.rect.y = 0;
    SizeWindow(w.hwnd, cols, at.fullScreen ? rows : desktopRows);
    return;
  }
  if (IsSizable(w))
    SizeWindow(w.hwnd, std::max(1, std::min(at.restoredCx, cols)),
               std::max(1, std::min(at.restoredCy, desktopRows)));
  int x, y;
  if (at.centred) {
    x = (cols - w.rect.cx) / 2;
    y = (desktopRows - w.rect.cy) / 2;
  } else {
    x = at.anchorX;
    y = desktopRows - at.anchorBottom - w.rect.cy;
  }
  // Moved only as far as needed to be fully visible.
  x = std::max(0, std::min(x, cols - w.rect.cx));
  y = std::max(0, std::min(y, desktopRows - w.rect.cy));
  w.rect.x = x;
  w.rect.y = y;
}

// The top-most visible top-level window (`except` left out) when it takes
// the whole screen.
Window* FrontFullScreen(HWND except = NULLHANDLE) {
  std::vector<HWND> order = ZOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (*it == except || !IsVisible(*it)) continue;
    Window* w = FindWindow(*it);
    return w != nullptr && w->placement.fullScreen ? w : nullptr;
  }
  return nullptr;
}

// Places every visible top-level window on a screen of `cols` x `rows`
// and gives those that show, bottom first: the full-screen window in
// front alone, else the windows of the desktop (a full-screen window
// behind another does not show).
std::vector<Window*> PlaceAll(int cols, int rows) {
  FitWindowListPopup(cols, DesktopRows(rows));
  Window* front = FrontFullScreen();
  std::vector<Window*> stack;
  for (HWND hwnd : ZOrder()) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr || !IsVisible(hwnd)) continue;
    Place(*w, cols, rows);
    if (front == nullptr && !w->placement.fullScreen) stack.push_back(w);
  }
  if (front != nullptr) stack.assign(1, front);
  return stack;
}

// The windows of `stack` (bottom first, placed) that show at least one cell
// of the desktop, bottom first. A frame paints every cell of its rectangle,
// so a window wholly beneath frames above it is left out: of a pile of
// message boxes only those that show are painted.
std::vector<Window*> Uncovered(const std::vector<Window*>& stack, const Rect& desktop) {
  std::vector<char> covered(static_cast<size_t>(desktop.cx) * desktop.cy, 0);
  std::vector<Window*> shown;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    Window& w = **it;
    Rect r = Intersect(w.rect, desktop);
    bool opaque = IsFrame(w);
    bool shows = false;
    for (int y = r.y; y < r.y + r.cy; ++y) {
      for (int x = r.x; x < r.x + r.cx; ++x) {
        char& cell = covered[static_cast<size_t>(y) * desktop.cx + x];
        shows = shows || cell == 0;
        if (opaque) cell = 1;
      }
    }
    if (shows) shown.push_back(&w);
  }
  std::reverse(shown.begin(), shown.end());
  return shown;
}

// True for a top-level window that shows on a screen of `cols` x `rows`:
// one that takes its size from the screen (full screen, maximised, sizable)
// always does; one of a fixed size (a dialog, a box) only when it fits on
// the desktop above the window list's line.
bool FitsOnScreen(const Window& w, int cols, int rows) {
  if (w.placement.fullScreen || w.placement.maximised || IsSizable(w)) return cols > 0 && rows > 0;
  return w.rect.cx <= cols && w.rect.cy <= DesktopRows(rows);
}

// The cells that the visible windows that do not fit need (the window
// list's line included); false when there is none.
bool SomeWindowDoesNotFit(int cols, int rows, int& needCols, int& needRows) {
  needCols = needRows = 0;
  bool any = false;
  for (HWND hwnd : ZOrder()) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr || !IsVisible(hwnd) || FitsOnScreen(*w, cols, rows)) continue;
    any = true;
    needCols = std::max(needCols, w->rect.cx);
    needRows = std::max(needRows, w->rect.cy + kWindowListLines);
  }
  return any;
}

// The notice in place of the windows that do not fit, on the desktop's
// first lines: what they need, and how to reach everything else.
void PaintNotice(display::Screen& screen, int needCols, int needRows) {
  int desktopRows = std::max(1, DesktopRows(screen.rows));
  Rect desktop{0, 0, screen.cols, desktopRows};
  display::CellPainter painter(screen, desktop, desktop);
  const std::string lines[] = {"Terminal too small: " + std::to_string(needCols) + " x " +
                                   std::to_string(needRows) + " needed",
                               kTooSmallHelp};
  int row = 0;
  for (const std::string& line : lines) {
    if (row >= desktopRows) break;
    painter.Fill(Rect{0, row, screen.cols, 1}, display::Role::Notice);
    painter.Text(0, row, line, display::Role::Notice);
    ++row;
  }
}

std::string LabelOf(const WindowListItem& entry) { return " " + EntryLabel(entry) + " "; }

// The mark that stands for entries the line has no room for.
std::string MoreMark(size_t left) { return " …+" + std::to_string(left) + " "; }

// Where each entry stands on the window list's line: its label and first
// column; entries that do not fit are left out, `more` counts them.
struct LineEntry {
  size_t index;
  std::string label;
  int x;
};
std::vector<LineEntry> LayOutLine(const std::vector<WindowListItem>& entries, int cols,
                                  size_t& more) {
  std::vector<LineEntry> laid;
  more = 0;
  int x = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string label = LabelOf(entries[i]);
    size_t after = entries.size() - i - 1;
    int room = TextColumns(label) + (after > 0 ? 1 + TextColumns(MoreMark(after)) : 0);
    if (x + room > cols) {
      more = entries.size() - i;
      break;
    }
    laid.push_back({i, label, x});
    x += TextColumns(label) + 1;
  }
  return laid;
}

void PaintWindowList(display::Screen& screen) {
  int row = WindowListRow(screen.rows);
  Rect line{0, row, screen.cols, 1};
  display::CellPainter painter(screen, line, line);
  painter.Fill(Rect{0, 0, screen.cols, 1}, display::Role::WindowList);
  std::vector<WindowListItem> entries = WindowListShown();
  int active = ActiveEntryIndex(entries);
  size_t more = 0;
  std::vector<LineEntry> laid = LayOutLine(entries, screen.cols, more);
  int x = 0;
  for (const LineEntry& e : laid) {
    display::Role role = static_cast<int>(e.index) == active ? display::Role::WindowListActive
                                                             : display::Role::WindowList;
    x = e.x + painter.Text(e.x, 0, e.label, role) + 1;
  }
  if (more > 0) painter.Text(x, 0, MoreMark(more), display::Role::WindowList);
}

// Paints `w` and its descendants with `painter`, each window pointed at in
// turn, nothing outside `clip`.
void PaintWith(display::Painter& painter, Window& w, Rect clip) {
  if ((w.style & WS_VISIBLE) == 0) return;
  int x, y;
  ScreenOrigin(w.hwnd, x, y);
  painter.Target(Rect{x, y, w.rect.cx, w.rect.cy}, clip);
  if (w.classProc != nullptr) w.classProc(w.hwnd, WM_PAINT, MPFROMP(&painter), nullptr);
  Rect inner = Intersect(clip, ClientArea(w));
  std::vector<HWND> kids = w.children;
  for (HWND kid : kids)
    if (Window* k = FindWindow(kid)) PaintWith(painter, *k, inner);
}

void PaintApart(display::Painter& painter, Window& w) {
  PaintWith(painter, w, Rect{0, 0, w.rect.cx, w.rect.cy});
}

// Paints `w` and its descendants onto the one screen of a cell display.
void PaintTree(display::Screen& screen, Window& w, Rect clip) {
  display::CellPainter painter(screen, Rect{0, 0, screen.cols, screen.rows}, clip);
  PaintWith(painter, w, clip);
}

// Each visible top-level window painted into its own window of the
// display, whole.
void ComposeApart(display::Display& display) {
  FitWindowListPopup(std::max(1, display.Columns()), std::max(1, display.Rows()));
  for (Window* w : SyncTopLevels(display)) {
    HWND hwnd = w->hwnd;
    display.PaintTopLevel(hwnd, [hwnd](display::Painter& painter) {
      if (Window* again = FindWindow(hwnd)) PaintApart(painter, *again);
    });
  }
}

}  // namespace

void Invalidate() { g_dirty = true; }

void RequestRedraw() {
  g_dirty = true;
  std::shared_ptr<MessageQueue> queue;
  {
    std::lock_guard lock(g_uiMutex);
    queue = g_uiQueue.lock();
  }
  QMSG wake{};
  wake.msg = WM_NULL;
  if (queue) queue->PostSystem(wake);
}

bool RunOnDisplayThread(std::function<void()> call) {
  std::shared_ptr<MessageQueue> queue;
  {
    std::lock_guard lock(g_uiMutex);
    queue = g_uiQueue.lock();
  }
  if (!queue || queue == CurrentThread().queue) {
    call();
    return true;
  }
  auto held = std::make_unique<std::function<void()>>(std::move(call));
  QMSG message{};
  message.msg = kSystemCallMessage;
  message.mp1 = held.get();
  if (queue->PostSystem(message)) held.release();  // the message owns it now
  return false;
}

void ComposeIfDirty() {
  if (g_dirty.exchange(false)) ComposeNow();
}

void ComposeNow() {
  g_dirty = false;
  {
    std::lock_guard lock(g_uiMutex);
    g_uiQueue = CurrentThread().queue;
  }
  display::Display& display = display::CurrentDisplay();
  if (display.ShowsWindowsApart()) return ComposeApart(display);
  display::Screen screen;
  screen.Resize(std::max(0, display.Columns()), std::max(0, display.Rows()));
  if (screen.cols <= 0 || screen.rows <= 0) return display.Present(screen);
  int desktopRows = DesktopRows(screen.rows);
  std::vector<Window*> stack = PlaceAll(screen.cols, screen.rows);
  if (stack.size() == 1 && stack.front()->placement.fullScreen) {
    // The whole screen is the program's; the desktop comes back when
    // another window comes to the front.
    PaintTree(screen, *stack.front(), Rect{0, 0, screen.cols, screen.rows});
    return display.Present(screen);
  }
  // Windows that do not fit are not shown; the notice says so, beneath
  // the windows that do, or over them while the active window is one of
  // those hidden (what the user would type to is not there).
  int needCols = 0, needRows = 0;
  bool notice = SomeWindowDoesNotFit(screen.cols, screen.rows, needCols, needRows);
  bool noticeOnTop = notice && ActiveWindowHidden();
  std::erase_if(stack, [&](Window* w) { return !FitsOnScreen(*w, screen.cols, screen.rows); });
  if (notice && !noticeOnTop) PaintNotice(screen, needCols, needRows);
  Rect desktop{0, 0, screen.cols, desktopRows};
  for (Window* w : Uncovered(stack, desktop)) PaintTree(screen, *w, desktop);
  if (noticeOnTop) PaintNotice(screen, needCols, needRows);
  PaintWindowList(screen);
  display.Present(screen);
}

void LayOut() {
  display::Display& display = display::CurrentDisplay();
  if (display.ShowsWindowsApart()) return;  // the desktop places its windows
  int cols = display.Columns(), rows = display.Rows();
  if (cols <= 0 || rows <= 0) return;
  PlaceAll(cols, rows);
}

HWND FullScreenInFront(HWND except) {
  Window* front = FrontFullScreen(except);
  return front != nullptr ? front->hwnd : NULLHANDLE;
}

HSWITCH WindowListEntryAt(int x, int y) {
  display::Display& display = display::CurrentDisplay();
  if (y != WindowListRow(display.Rows()) || FrontFullScreen() != nullptr) return NULLHANDLE;
  std::vector<WindowListItem> entries = WindowListShown();
  size_t more = 0;
  for (const LineEntry& e : LayOutLine(entries, display.Columns(), more))
    if (x >= e.x && x < e.x + TextColumns(e.label)) return entries[e.index].handle;
  return NULLHANDLE;
}

bool WindowHidden(HWND hwnd) {
  Window* w = FindWindow(TopLevelOf(hwnd));
  if (w == nullptr) return false;
  display::Display& display = display::CurrentDisplay();
  if (display.ShowsWindowsApart()) return false;  // the desktop shows it
  return !FitsOnScreen(*w, display.Columns(), display.Rows());
}

bool ActiveWindowHidden() {
  HWND active = ActiveWindow();
  return active != NULLHANDLE && WindowHidden(active);
}

void ScreenOrigin(HWND hwnd, int& x, int& y) {
  x = y = 0;
  Window* w = FindWindow(hwnd);
  if (w == nullptr) return;
  x = w->rect.x;
  y = w->rect.y;
  if (w->parent == HWND_DESKTOP) return;
  Window* parent = FindWindow(w->parent);
  if (parent == nullptr) return;
  Rect client = ClientArea(*parent);
  x += client.x;
  y += client.y;
}

namespace {

// The deepest visible child of `w` at the cell, skipping children that let
// clicks through to the window beneath (HT_TRANSPARENT to WM_HITTEST).
HWND ChildAt(Window& w, int x, int y) {
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    Window* k = FindWindow(*it);
    if (k == nullptr || (k->style & WS_VISIBLE) == 0) continue;
    int kx, ky;
    ScreenOrigin(k->hwnd, kx, ky);
    if (!Rect{kx, ky, k->rect.cx, k->rect.cy}.Contains(x, y)) continue;
    MRESULT hit = SendMsg(k->hwnd, WM_HITTEST, MPFROM2SHORT(x - kx, y - ky));
    if (static_cast<SHORT>(SHORT1FROMMR(hit)) == HT_TRANSPARENT) continue;
    HWND deeper = ChildAt(*k, x, y);
    return deeper != NULLHANDLE ? deeper : k->hwnd;
  }
  return NULLHANDLE;
}

}  // namespace

HWND WindowAt(int x, int y) {
  if (ActiveWindowHidden()) return NULLHANDLE;  // the notice is over everything
  Window* front = FrontFullScreen();
  std::vector<HWND> order = ZOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Window* w = FindWindow(*it);
    if (w == nullptr || !IsVisible(*it) || !w->rect.Contains(x, y) || WindowHidden(*it)) continue;
    if (front != nullptr ? w != front : w->placement.fullScreen) continue;
    HWND child = ChildAt(*w, x, y);
    return child != NULLHANDLE ? child : w->hwnd;
  }
  return NULLHANDLE;
}

HWND WindowAtIn(HWND topLevel, int x, int y) {
  Window* w = FindWindow(topLevel);
  if (w == nullptr || w->parent != HWND_DESKTOP || !IsVisible(topLevel)) return NULLHANDLE;
  if (!Rect{0, 0, w->rect.cx, w->rect.cy}.Contains(x, y)) return NULLHANDLE;
  HWND child = ChildAt(*w, x, y);
  return child != NULLHANDLE ? child : topLevel;
}

}  // namespace platform::pm
