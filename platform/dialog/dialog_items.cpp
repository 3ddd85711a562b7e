// A dialog's items by id: WinWindowFromID, WinSendDlgItemMsg and the item
// texts.
#include "dialog/dialog_items.h"

#include "os2/dialogs.h"
#include "os2/winerrors.h"
#include "pm/last_error.h"
#include "pm/messages.h"
#include "pm/text.h"
#include "pm/window.h"
#include "trace/call_trace.h"

namespace platform::dialog {

// Looks at direct children only, in their list order, so the first of two items with the same id
// wins. The id is cut to 16 bits before comparing: 0x10005 looks for 5.
HWND ItemFromId(HWND dialog, ULONG id) {
  pm::Window* w = pm::FindWindow(dialog);
  if (w == nullptr) return NULLHANDLE;
  for (HWND kid : w->children) {
    pm::Window* k = pm::FindWindow(kid);
    if (k != nullptr && k->id == static_cast<USHORT>(id)) return kid;
  }
  return NULLHANDLE;
}

}  // namespace platform::dialog

using platform::dialog::ItemFromId;

namespace {

// The lookup for calls that act on an item: a miss also sets the thread's last error.
// WinWindowFromID uses ItemFromId directly, so a miss there leaves the error alone.
HWND ItemOrFail(HWND dialog, ULONG id) {
  HWND item = ItemFromId(dialog, id);
  if (item == NULLHANDLE)
    platform::pm::SetLastErrorOfCurrentThread(
        MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_PARAMETERS));
  return item;
}

}  // namespace

HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id) {
  PLATFORM_LOG_CALL("WinWindowFromID", hwndParent, id);
  return ItemFromId(hwndParent, id);
}

MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PLATFORM_LOG_CALL("WinSendDlgItemMsg", hwndDlg, idItem, msg, mp1, mp2);
  HWND item = ItemOrFail(hwndDlg, idItem);
  // A null result can also be an item's own answer, so it doesn't by itself mean that the item is
  // missing.
  if (item == NULLHANDLE) return nullptr;
  return platform::pm::SendMsg(item, msg, mp1, mp2);
}

LONG APIENTRY WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
  PLATFORM_LOG_CALL("WinQueryDlgItemText", hwndDlg, idItem, cchBufferMax, (void*)pchBuffer);
  HWND item = ItemOrFail(hwndDlg, idItem);
  if (item == NULLHANDLE) {
    // A missing item leaves an empty string in the caller's buffer instead of its old contents,
    // provided there is room for the terminator.
    if (pchBuffer != nullptr && cchBufferMax > 0) pchBuffer[0] = '\0';
    return 0;
  }
  return platform::pm::CopyTextOut(platform::pm::WindowText(item), cchBufferMax, pchBuffer);
}

BOOL APIENTRY WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
  PLATFORM_LOG_CALL("WinSetDlgItemText", hwndDlg, idItem, pszText);
  HWND item = ItemOrFail(hwndDlg, idItem);
  if (item == NULLHANDLE) return FALSE;
  // A null text clears the item's text.
  return platform::pm::SetWindowText(item, pszText == nullptr ? "" : pszText) ? TRUE : FALSE;
}
