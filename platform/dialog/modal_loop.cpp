// The modal loop of a dialog: WinProcessDlg and WinDismissDlg.
#include "dialog/dialog_manager.h"
#include "pm/messages.h"
#include "pm/thread_state.h"
#include "pm/window_manager.h"
#include "trace/call_trace.h"

namespace platform::dialog {
namespace {

// How many modal loops run on this thread, one inside the other (a box
// over the dialog).
thread_local int t_modalDepth = 0;

struct ModalDepth {
  ModalDepth() { ++t_modalDepth; }
  ~ModalDepth() { --t_modalDepth; }
  ModalDepth(const ModalDepth&) = delete;
  ModalDepth& operator=(const ModalDepth&) = delete;
};

}  // namespace

ULONG RunModal(HWND hwnd, bool activate) {
  pm::Window* w = pm::FindWindow(hwnd);
  if (w == nullptr) return DID_ERROR;
  ModalDepth depth;
  if (!w->dismissed && activate) {
    pm::ShowWindow(hwnd, true);
    pm::Activate(hwnd);
  }
  while (!w->dismissed) {
    QMSG msg{};
    if (!pm::GetMessage(msg)) {
      // WM_QUIT ends the dialog as if it had been dismissed with an error;
      // a loop inside another passes it on, so that the program ends.
      if ((w = pm::FindWindow(hwnd)) != nullptr) Dismiss(hwnd, DID_ERROR);
      if (t_modalDepth > 1) {
        if (auto queue = pm::CurrentThread().queue) queue->PostSystem(msg);
      }
      break;
    }
    pm::DispatchMessage(msg);
    w = pm::FindWindow(hwnd);
    if (w == nullptr) return DID_ERROR;
  }
  w = pm::FindWindow(hwnd);
  if (w == nullptr) return DID_ERROR;
  // Ready to be run again; the window stays until it is destroyed.
  w->dismissed = false;
  return w->result;
}

bool Dismiss(HWND hwnd, ULONG result) {
  pm::Window* w = pm::FindWindow(hwnd);
  if (w == nullptr) return false;
  w->dismissed = true;
  w->result = result;
  pm::ShowWindow(hwnd, false);
  // Wakes the modal loop, should it be waiting (a dismissal from outside
  // any message).
  QMSG wake{};
  wake.msg = WM_NULL;
  if (w->queue) w->queue->PostSystem(wake);
  return true;
}

}  // namespace platform::dialog

ULONG APIENTRY WinProcessDlg(HWND hwndDlg) {
  PLATFORM_LOG_CALL("WinProcessDlg", hwndDlg);
  return platform::dialog::RunModal(hwndDlg);
}

BOOL APIENTRY WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  PLATFORM_LOG_CALL("WinDismissDlg", hwndDlg, usResult);
  return platform::dialog::Dismiss(hwndDlg, usResult) ? TRUE : FALSE;
}
