// WinDefDlgProc: what a dialog does with the messages its procedure leaves
// alone.
#include "dialog/def_dlg_proc.h"

#include "dialog/dialog_keys.h"
#include "dialog/modal_loop.h"
#include "pm/messages.h"
#include "trace/call_trace.h"

namespace platform::dialog {

MRESULT DefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  pm::Window* w = pm::FindWindow(hwnd);
  if (w == nullptr) return nullptr;
  switch (msg) {
    case WM_CHAR:
      return DialogChar(hwnd, mp1, mp2);
    case WM_COMMAND:
      // As on the system: a command that reaches the default handling ends
      // the dialog, with the command value as its result.
      Dismiss(hwnd, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_INITDLG:
    case WM_CONTROL:
      return nullptr;
    default:
      return w->classProc != nullptr ? w->classProc(hwnd, msg, mp1, mp2) : nullptr;
  }
}

}  // namespace platform::dialog

MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PLATFORM_LOG_CALL("WinDefDlgProc", hwndDlg, msg, mp1, mp2);
  return platform::dialog::DefDlgProc(hwndDlg, msg, mp1, mp2);
}
