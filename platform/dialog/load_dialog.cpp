// Loading a dialog from its template: the frame, then each item as a child
// window in template order, then WM_INITDLG; WinLoadDlg.
#include "dialog/load_dialog.h"

#include <algorithm>

#include "dialog/dialog_items.h"
#include "dialog/dialog_keys.h"
#include "dialog/modal_loop.h"
#include "display/display_registry.h"
#include "pm/frame_window.h"
#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/window_manager.h"
#include "trace/call_trace.h"

namespace platform::dialog {
namespace {

// Dialog units to the display's units: `per` dialog units are one `box`
// (the character box's width or height), rounded to the nearest unit,
// halves away from zero.
int Units(int value, int per, int box) {
  long scaled = static_cast<long>(value) * box;
  long half = per / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / per : -((-scaled + half) / per));
}

int UnitsX(int value) { return Units(value, 4, display::CurrentDisplay().CharBox().cx); }
int UnitsY(int value) { return Units(value, 8, display::CurrentDisplay().CharBox().cy); }

// The dialog's frame: its client area in cells inside the border, where
// its template puts it on the desktop. The dialog manager's record goes
// with it.
HWND CreateFrame(const resources::DialogItemTemplate& item, HWND owner, PFNWP proc) {
  pm::FrameWindowArgs args;
  args.title = item.text != nullptr ? item.text : "";
  args.owner = owner;
  args.proc = proc;
  args.id = item.id;
  // Shown once WM_INITDLG is done.
  args.style = item.style & ~static_cast<ULONG>(WS_VISIBLE);
  args.frameFlags = item.frameFlags;
  args.clientCx = UnitsX(item.cx);
  args.clientCy = UnitsY(item.cy);
  HWND hwnd = pm::CreateFrameWindow(args).frame;
  if (DialogRecordOf(hwnd) == nullptr) return NULLHANDLE;
  pm::AnchorWindow(hwnd, UnitsX(item.x), UnitsY(item.y));
  return hwnd;
}

void CreateItem(HWND frame, const resources::DialogItemTemplate& item, SHORT dialogCy) {
  pm::CreateWindowArgs args;
  args.classAtom = item.classAtom;
  args.parent = frame;
  args.owner = frame;
  args.id = item.id;
  args.style = item.style;
  args.text = item.text != nullptr ? item.text : "";
  args.rect =
      ItemRect(item.x, item.y, item.cx, item.cy, dialogCy, display::CurrentDisplay().CharBox());
  pm::CreateWindow(args);
}

}  // namespace

pm::Rect ItemRect(SHORT x, SHORT y, SHORT cx, SHORT cy, SHORT dialogCy, display::Size box) {
  pm::Rect r;
  r.x = Units(x, 4, box.cx);
  r.y = Units(dialogCy - (y + cy), 8, box.cy);
  r.cx = std::max(1, Units(cx, 4, box.cx));
  r.cy = std::max(1, Units(cy, 8, box.cy));
  return r;
}

// A dialog is a top-level window whatever its parent.
HWND LoadDialog(const resources::DialogTemplate& tmpl, HWND /*parent*/, HWND owner, PFNWP proc,
                PVOID params) {
  if (tmpl.itemCount == 0 || tmpl.items == nullptr) return NULLHANDLE;
  const resources::DialogItemTemplate& frameItem = tmpl.items[0];
  HWND frame = CreateFrame(frameItem, owner, proc);
  if (frame == NULLHANDLE) return NULLHANDLE;
  for (size_t i = 1; i < tmpl.itemCount; ++i) CreateItem(frame, tmpl.items[i], frameItem.cy);
  HWND focusItem = NULLHANDLE;
  if (tmpl.focusItem != 0xffff && tmpl.focusItem >= 1 && tmpl.focusItem < tmpl.itemCount)
    focusItem = ItemFromId(frame, tmpl.items[tmpl.focusItem].id);
  MRESULT handled = pm::SendMsg(frame, WM_INITDLG, MPFROMHWND(focusItem), params);
  if (pm::FindWindow(frame) == nullptr) return NULLHANDLE;
  if (IsDismissed(frame)) return frame;
  // A procedure that returns TRUE has set the focus itself.
  if (LONGFROMMR(handled) == 0) {
    HWND target = focusItem != NULLHANDLE ? focusItem : FirstTabStop(frame);
    pm::SetFocus(target != NULLHANDLE ? target : frame);
  }
  if ((frameItem.style & WS_VISIBLE) != 0) {
    pm::ShowWindow(frame, true);
    pm::Activate(frame);
  }
  return frame;
}

}  // namespace platform::dialog

HWND APIENTRY WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod,
                         ULONG idDlg, PVOID pCreateParams) {
  PLATFORM_LOG_CALL("WinLoadDlg", hwndParent, hwndOwner, reinterpret_cast<void*>(pfnDlgProc), hmod,
                    idDlg, pCreateParams);
  const platform::resources::DialogTemplate* tmpl =
      platform::resources::FindDialogTemplate(hmod, idDlg);
  if (tmpl == nullptr) return NULLHANDLE;
  return platform::dialog::LoadDialog(*tmpl, hwndParent, hwndOwner, pfnDlgProc, pCreateParams);
}
