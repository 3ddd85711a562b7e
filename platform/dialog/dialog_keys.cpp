// The keyboard interface of dialogs: Tab and Shift+Tab through the tab
// stops, the arrow keys inside a group, Escape as the cancel command, and
// mnemonics.
#include "dialog/dialog_keys.h"

#include <algorithm>
#include <cctype>

#include "controls/groups.h"
#include "os2/dialogs.h"
#include "pm/desktop_keys.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "pm/window_manager.h"

namespace platform::dialog {
namespace {

using controls::GroupOf;
using controls::IsRadioButton;
using controls::RadioButtonsOf;

ULONG DlgCode(HWND hwnd) { return LONGFROMMR(pm::SendMsg(hwnd, WM_QUERYDLGCODE)); }

// WS_TABSTOP is not asked for here, so the arrow keys and mnemonics can reach items that Tab
// skips. The item is sent a message only once its style bits have passed.
bool CanTakeFocus(HWND hwnd) {
  pm::Window* w = pm::FindWindow(hwnd);
  if (w == nullptr || (w->style & WS_VISIBLE) == 0 || (w->style & WS_DISABLED) != 0) return false;
  return (DlgCode(hwnd) & DLGC_STATIC) == 0;
}

bool IsTabStop(HWND hwnd) {
  pm::Window* w = pm::FindWindow(hwnd);
  return w != nullptr && (w->style & WS_TABSTOP) != 0 && CanTakeFocus(hwnd);
}

bool IsChecked(HWND hwnd) { return SHORT1FROMMR(pm::SendMsg(hwnd, BM_QUERYCHECK)) != 0; }

// Entering a radio group lands on its checked button, or on the tab stop.
HWND LandingOf(HWND target) {
  if (!IsRadioButton(target)) return target;
  for (HWND radio : RadioButtonsOf(GroupOf(target)))
    if (IsChecked(radio) && CanTakeFocus(radio)) return radio;
  // Reached when no button of the group is checked, or the checked one is hidden or disabled.
  return target;
}

bool SameGroup(HWND a, HWND b) {
  auto group = GroupOf(a);
  return std::find(group.begin(), group.end(), b) != group.end();
}

// Points into the window's own child list, so the result is good only while that window lives and
// its children stay the same.
const std::vector<HWND>* ItemsOf(HWND dialog) {
  pm::Window* w = pm::FindWindow(dialog);
  return w == nullptr ? nullptr : &w->children;
}

int IndexOf(const std::vector<HWND>& items, HWND hwnd) {
  auto it = std::find(items.begin(), items.end(), hwnd);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void MoveTab(HWND dialog, bool forward) {
  const auto* items = ItemsOf(dialog);
  if (items == nullptr || items->empty()) return;
  int n = static_cast<int>(items->size());
  HWND focus = pm::Focus();
  int at = IndexOf(*items, focus);
  // With the focus on no item of this dialog, the start is chosen so that the first step lands on
  // an end. Of 5 items, forward starts at 4 and tries 0; backward starts at 0 and tries 4.
  if (at < 0) at = forward ? n - 1 : 0;
  // Runs to n inclusive, so the starting item is tried last and a lone tab stop keeps the focus.
  for (int step = 1; step <= n; ++step) {
    // The remainder of a negative number is negative in C++, hence the added n: from 0 back one of
    // 5 gives -1, then 4.
    int i = ((at + (forward ? step : -step)) % n + n) % n;
    HWND candidate = (*items)[i];
    if (!IsTabStop(candidate)) continue;
    // Only a move from outside the group is redirected to the checked button. Inside it, the
    // redirect would pull Tab back to that button instead of going on to the candidate.
    bool entering = focus == NULLHANDLE || !SameGroup(focus, candidate);
    pm::SetFocus(entering ? LandingOf(candidate) : candidate);
    return;
  }
}

void MoveInGroup(HWND dialog, bool forward) {
  HWND focus = pm::Focus();
  // Does nothing while the focus is in another top-level window or on the dialog's frame, which
  // belongs to no group of items.
  if (pm::TopLevelOf(focus) != dialog || focus == dialog) return;
  auto group = GroupOf(focus);
  int n = static_cast<int>(group.size());
  int at = IndexOf(group, focus);
  // Stops short of n, so the focused item isn't tried again and a group of one does nothing. The
  // index wraps: in a group of 3, forward from 2 tries 0.
  for (int step = 1; step < n; ++step) {
    HWND candidate = group[((at + (forward ? step : -step)) % n + n) % n];
    if (!CanTakeFocus(candidate)) continue;
    pm::SetFocus(candidate);
    pm::Window* w = pm::FindWindow(candidate);
    // Moving onto an auto radio button also clicks it, unless BS_NOCURSORSELECT is set. The low
    // style bits mean different things in different window classes, so the item is also asked
    // whether it is a radio button.
    bool select = w != nullptr && (w->style & BS_NOCURSORSELECT) == 0 &&
                  (w->style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON && IsRadioButton(candidate);
    if (select) pm::SendMsg(candidate, BM_CLICK);
    return;
  }
}

// Presses the item whose "~" marks `letter`. A push button is pressed
// where it stands: the focus stays in the field the user is typing in, so
// that the next letters are text again and not further mnemonics. Other
// items take the focus, as a click gives it to them.
bool PressMnemonic(HWND dialog, int letter) {
  const auto* items = ItemsOf(dialog);
  if (items == nullptr || letter == 0) return false;
  // A copy, because the messages sent in the loop run the items' procedures, which may change the
  // dialog's child list.
  std::vector<HWND> copy = *items;
  for (HWND item : copy) {
    if (!CanTakeFocus(item)) continue;
    if (SHORT1FROMMR(pm::SendMsg(item, WM_MATCHMNEMONIC, MPFROMSHORT(letter))) == 0) continue;
    if ((DlgCode(item) & DLGC_PUSHBUTTON) == 0) pm::SetFocus(item);
    pm::SendMsg(item, BM_CLICK);
    return true;
  }
  return false;
}

}  // namespace

HWND FirstTabStop(HWND dialog) {
  const auto* items = ItemsOf(dialog);
  if (items == nullptr) return NULLHANDLE;
  for (HWND item : *items)
    if (IsTabStop(item)) return LandingOf(item);
  return NULLHANDLE;
}

// TRUE means the key was used up. Tab and the arrows report TRUE even when no item could take the
// focus; a mnemonic does so only when an item matched.
MRESULT DialogChar(HWND dialog, MPARAM mp1, MPARAM mp2) {
  // Releases are dropped first, or each key would act twice.
  if ((SHORT1FROMMP(mp1) & KC_KEYUP) != 0) return MRFROMSHORT(FALSE);
  pm::KeyPress press = pm::KeyPressOf(mp1, mp2);
  const pm::KeyRow* row = pm::FindKey(pm::KeyPlace::Dialog, press);
  if (row == nullptr) return MRFROMSHORT(FALSE);
  switch (row->action) {
    case pm::KeyAction::NextTabStop:
    case pm::KeyAction::PreviousTabStop:
      MoveTab(dialog, row->action == pm::KeyAction::NextTabStop);
      return MRFROMSHORT(TRUE);
    case pm::KeyAction::NextInGroup:
    case pm::KeyAction::PreviousInGroup:
      MoveInGroup(dialog, row->action == pm::KeyAction::NextInGroup);
      return MRFROMSHORT(TRUE);
    case pm::KeyAction::Cancel:
      // Posted, not sent, so the command is handled after this key is done with. The accelerator
      // source lets a message box's procedure tell Escape from a click on its Cancel button.
      pm::PostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                  MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
      return MRFROMSHORT(TRUE);
    case pm::KeyAction::Mnemonic:
      // The cast matters: std::tolower is undefined for negative values, which a plain char above
      // 127 may have.
      return MRFROMSHORT(
          PressMnemonic(dialog, std::tolower(static_cast<unsigned char>(press.ch))) ? TRUE : FALSE);
    default:
      return MRFROMSHORT(FALSE);
  }
}

}  // namespace platform::dialog
