// Groups of dialog items.
#include "controls/groups.h"

#include <algorithm>

#include "pm/messages.h"
#include "pm/window.h"

namespace platform::controls {
namespace {

bool StartsGroup(HWND hwnd) {
  pm::Window* w = pm::FindWindow(hwnd);
  return w != nullptr && (w->style & WS_GROUP) != 0;
}

}  // namespace

// Walks back from the item to the nearest group start, or to the first child, then forward to the
// next start. With children A (WS_GROUP), B, C (WS_GROUP), D, asking for B gives A and B. An
// unknown window gives an empty list; one whose parent isn't found gives itself alone.
std::vector<HWND> GroupOf(HWND item) {
  pm::Window* w = pm::FindWindow(item);
  if (w == nullptr) return {};
  pm::Window* parent = pm::FindWindow(w->parent);
  if (parent == nullptr) return {item};
  const auto& kids = parent->children;
  auto at = std::find(kids.begin(), kids.end(), item);
  if (at == kids.end()) return {item};
  auto first = at;
  while (first != kids.begin() && !StartsGroup(*first)) --first;
  // Starts one past the item: if the item itself has WS_GROUP, testing it here would end the group
  // at once.
  auto last = at + 1;
  while (last != kids.end() && !StartsGroup(*last)) ++last;
  return std::vector<HWND>(first, last);
}

bool IsRadioButton(HWND hwnd) {
  ULONG code = LONGFROMMR(pm::SendMsg(hwnd, WM_QUERYDLGCODE));
  return (code & DLGC_RADIOBUTTON) != 0;
}

std::vector<HWND> RadioButtonsOf(const std::vector<HWND>& group) {
  std::vector<HWND> out;
  for (HWND hwnd : group)
    if (IsRadioButton(hwnd)) out.push_back(hwnd);
  return out;
}

}  // namespace platform::controls
