// The window list's entries as the shell last handed them over, and what
// choosing one does.
#include "pm/window_list_line.h"

#include <mutex>
#include <set>
#include <utility>

#include "pm/compositor.h"
#include "pm/window.h"
#include "pm/window_manager.h"

namespace platform::pm {
namespace {

std::mutex g_mutex;
std::vector<WindowListItem> g_items;
WindowListActions g_actions;
std::set<HWND> g_attention;  // on the thread that shows the windows

}  // namespace

void MarkAttention(HWND hwnd, bool wanted) {
  bool changed = wanted ? g_attention.insert(hwnd).second : g_attention.erase(hwnd) != 0;
  if (changed) Invalidate();
}

void ShowWindowList(std::vector<WindowListItem> items) {
  {
    std::lock_guard lock(g_mutex);
    g_items = std::move(items);
  }
  RequestRedraw();
}

std::vector<WindowListItem> WindowListShown() {
  std::lock_guard lock(g_mutex);
  return g_items;
}

std::string EntryLabel(const WindowListItem& item) {
  std::string label = item.title;
  if (item.number != 0) label += " (" + std::to_string(item.number) + ")";
  if (item.window != NULLHANDLE && g_attention.count(item.window) != 0) {
    if (FindWindow(item.window) != nullptr)
      label += "!";
    else
      g_attention.erase(item.window);  // gone: nothing to attend to
  }
  return label;
}

int ActiveEntryIndex(const std::vector<WindowListItem>& items) {
  // The active window, then its owners in turn.
  for (HWND hwnd = ActiveWindow(); hwnd != NULLHANDLE && hwnd != HWND_DESKTOP;) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].window == hwnd) return static_cast<int>(i);
    Window* w = FindWindow(hwnd);
    if (w == nullptr) break;
    hwnd = w->owner;
  }
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].active) return static_cast<int>(i);
  return -1;
}

void SetWindowListActions(WindowListActions actions) {
  std::lock_guard lock(g_mutex);
  g_actions = std::move(actions);
}

WindowListActions CurrentWindowListActions() {
  std::lock_guard lock(g_mutex);
  return g_actions;
}

}  // namespace platform::pm
