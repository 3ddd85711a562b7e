// The window list's line as the shell last handed it over.
#include "pm/window_list_line.h"

#include <mutex>
#include <utility>

#include "pm/compositor.h"

namespace platform::pm {
namespace {

std::mutex g_mutex;
std::vector<WindowListItem> g_items;

}  // namespace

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

}  // namespace platform::pm
