// The window list's window: a frame titled "Window List" whose client
// paints the entries (the chosen one highlighted, scrolled to stay in
// sight) and a line of the keys it takes; opened from a text session, the
// line also tells that the desktop's keys go to its program.
#include "pm/window_list_popup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display/display_registry.h"
#include "display/painter.h"
#include "pm/compositor.h"
#include "pm/desktop_keys.h"
#include "pm/frame_window.h"
#include "pm/input_router.h"
#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/text.h"
#include "pm/window.h"
#include "pm/window_list_line.h"
#include "pm/window_manager.h"

namespace platform::pm {
namespace {

constexpr const char* kTitle = "Window List";
constexpr const char* kKeys = "Enter switch  Del close  Esc";
constexpr const char* kPassKeys = "  F-key: to program";
// The class of the list's client: it paints the entries and takes the keys.
constexpr const char* kClientClass = "WindowList";

HWND g_popup = NULLHANDLE;
HWND g_client = NULLHANDLE;
HSWITCH g_chosen = NULLHANDLE;
HWND g_origin = NULLHANDLE;  // the focus when the list opened
int g_top = 0;               // the first entry in sight

// The keys the list takes; opened from a session, the desktop's keys too.
std::string KeyLine() {
  std::string line = kKeys;
  if (g_origin != NULLHANDLE && TakesEveryKey(g_origin)) line += kPassKeys;
  return line;
}

int ChosenIndex(const std::vector<WindowListItem>& items) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].handle == g_chosen) return static_cast<int>(i);
  return items.empty() ? -1 : 0;
}

// Rows of entries the client has room for.
int EntryRows() {
  Window* c = FindWindow(g_client);
  return c != nullptr ? std::max(1, c->rect.cy - 1) : 1;
}

void KeepChosenInSight(int chosen) {
  int rows = EntryRows();
  if (chosen < g_top) g_top = chosen;
  if (chosen >= g_top + rows) g_top = chosen - rows + 1;
  g_top = std::max(0, g_top);
}

void Close() {
  HWND popup = g_popup;
  g_popup = g_client = g_origin = NULLHANDLE;
  if (popup != NULLHANDLE) DestroyWindow(popup);
}

// The entries a line each, the key line last; a line is a character box
// high, the text one box in.
void Paint(display::Painter& painter) {
  std::vector<WindowListItem> items = WindowListShown();
  int chosen = ChosenIndex(items);
  KeepChosenInSight(std::max(0, chosen));
  display::Size box = painter.CharBox();
  int lines = std::max(1, painter.Height() / std::max(1, box.cy));
  painter.Fill(display::Rect{0, 0, painter.Width(), painter.Height()}, display::Role::Window);
  for (int line = 0; line < lines - 1; ++line) {
    int i = g_top + line;
    if (i >= static_cast<int>(items.size())) break;
    display::Role role = i == chosen ? display::Role::WindowListActive : display::Role::Window;
    int y = line * box.cy;
    if (i == chosen) painter.Fill(display::Rect{0, y, painter.Width(), box.cy}, role);
    painter.Text(box.cx, y, EntryLabel(items[i]), role);
  }
  painter.Text(box.cx, (lines - 1) * box.cy, KeyLine(), display::Role::Window);
}

void Choose(int step, bool toEnd = false) {
  std::vector<WindowListItem> items = WindowListShown();
  if (items.empty()) return;
  int last = static_cast<int>(items.size()) - 1;
  int chosen = ChosenIndex(items);
  if (toEnd)
    chosen = step < 0 ? 0 : last;
  else
    chosen = std::clamp(chosen + step, 0, last);
  g_chosen = items[chosen].handle;
  Invalidate();
}

void SwitchToChosen() {
  HSWITCH chosen = g_chosen;
  Close();
  WindowListActions actions = CurrentWindowListActions();
  if (chosen != NULLHANDLE && actions.switchTo) actions.switchTo(chosen);
}

void CloseChosen() {
  WindowListActions actions = CurrentWindowListActions();
  if (g_chosen == NULLHANDLE || !actions.close || !actions.close(g_chosen)) Alarm();
}

void OnKey(MPARAM mp1, MPARAM mp2) {
  if ((SHORT1FROMMP(mp1) & KC_KEYUP) != 0) return;
  const KeyRow* row = FindKey(KeyPlace::WindowList, KeyPressOf(mp1, mp2));
  if (row == nullptr) return;
  switch (row->action) {
    case KeyAction::ChoosePrevious:
      return Choose(-1);
    case KeyAction::ChooseNext:
      return Choose(1);
    case KeyAction::ChooseFirst:
      return Choose(-1, true);
    case KeyAction::ChooseLast:
      return Choose(1, true);
    case KeyAction::SwitchToChosen:
      return SwitchToChosen();
    case KeyAction::CloseChosen:
      return CloseChosen();
    case KeyAction::PutAway:
      return Close();
    default:
      return;
  }
}

void OnClick(MPARAM mp1) {
  int row = static_cast<SHORT>(SHORT2FROMMP(mp1));
  std::vector<WindowListItem> items = WindowListShown();
  int i = g_top + row;
  if (row < 0 || row >= EntryRows() || i >= static_cast<int>(items.size())) return;
  g_chosen = items[i].handle;
  SwitchToChosen();
}

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      Paint(*static_cast<display::Painter*>(mp1));
      return nullptr;
    case WM_CHAR:
      OnKey(mp1, mp2);
      return MRFROMSHORT(TRUE);
    case WM_BUTTON1DOWN:
      OnClick(mp1);
      return MRFROMSHORT(TRUE);
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_STATIC);  // it takes no pasted text
    case WM_DESTROY:
      if (hwnd == g_client) g_popup = g_client = g_origin = NULLHANDLE;
      return nullptr;
    default:
      return nullptr;
  }
}

void Open() {
  HWND owner = ActiveWindow();
  HWND origin = Focus();
  FrameWindowArgs args;
  args.title = kTitle;
  args.owner = owner != NULLHANDLE ? owner : HWND_DESKTOP;
  args.frameFlags = FCF_TITLEBAR;
  args.clientClass = kClientClass;
  FrameWindow made = CreateFrameWindow(args);
  if (made.frame == NULLHANDLE) return;
  CentreWindow(made.frame);
  g_popup = made.frame;
  g_client = made.client;
  g_origin = origin;
  std::vector<WindowListItem> items = WindowListShown();
  int active = ActiveEntryIndex(items);
  g_chosen = active >= 0 ? items[active].handle : NULLHANDLE;
  g_top = 0;
  LayOut();
  ShowWindow(made.frame, true);
  Activate(made.frame);
  SetFocus(made.client);
}

}  // namespace

void ToggleWindowListPopup() {
  if (g_popup != NULLHANDLE && FindWindow(g_popup) != nullptr) return Close();
  Open();
}

HWND WindowListPopup() { return FindWindow(g_popup) != nullptr ? g_popup : NULLHANDLE; }

HWND WindowListOrigin() { return WindowListPopup() != NULLHANDLE ? g_origin : NULLHANDLE; }

void CloseWindowListPopup() {
  if (WindowListPopup() != NULLHANDLE) Close();
}

void SwitchToNextEntry() {
  std::vector<WindowListItem> items = WindowListShown();
  WindowListActions actions = CurrentWindowListActions();
  if (items.empty() || !actions.switchTo) return;
  int active = ActiveEntryIndex(items);
  int n = static_cast<int>(items.size());
  for (int step = 1; step <= n; ++step) {
    const WindowListItem& next = items[(active + step + n) % n];
    // An entry with a window of ours, or a started program whose own
    // window the desktop shows.
    if (next.window == NULLHANDLE &&
        !display::CurrentDisplay().HasProgramWindow(static_cast<int>(next.process)))
      continue;
    if (static_cast<int>(&next - items.data()) == active) return;  // the only one
    actions.switchTo(next.handle);
    return;
  }
}

void FitWindowListPopup(int cols, int desktopRows) {
  Window* f = FindWindow(g_popup);
  if (f == nullptr) return;
  const display::Display& display = display::CurrentDisplay();
  display::Size box = display.CharBox();
  std::vector<WindowListItem> items = WindowListShown();
  int width =
      std::max(display.TextWidth(kTitle) + 4 * box.cx, display.TextWidth(KeyLine()) + 2 * box.cx);
  for (const WindowListItem& item : items)
    width = std::max(width, display.TextWidth(EntryLabel(item)) + 2 * box.cx);
  int border = 2 * FrameBorder();
  int lines = std::max<int>(1, static_cast<int>(items.size())) + 1;
  int cx = std::min(cols, width + border);
  int cy = std::min(desktopRows, lines * box.cy + border);
  SizeWindow(g_popup, cx, cy);
}

void RegisterWindowListClass() { RegisterSystemClass(kClientClass, ClientProc, 0); }

}  // namespace platform::pm
