// The modal loop of a dialog: WinProcessDlg and WinDismissDlg, and the
// dialog manager's record of each dialog.
#include "dialog/modal_loop.h"

#include <memory>

#include "pm/frame_window.h"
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

DialogRecord* DialogRecordOf(HWND dialog) {
  pm::Window* w = pm::FindWindow(dialog);
  if (w == nullptr) return nullptr;
  if (!w->control && pm::IsFrame(*w)) w->control = std::make_unique<DialogRecord>();
  return dynamic_cast<DialogRecord*>(w->control.get());
}

bool IsDismissed(HWND dialog) {
  DialogRecord* record = DialogRecordOf(dialog);
  return record != nullptr && record->dismissed;
}

ULONG RunModal(HWND hwnd, bool activate) {
  if (DialogRecordOf(hwnd) == nullptr) return DID_ERROR;
  ModalDepth depth;
  if (!IsDismissed(hwnd) && activate) {
    pm::ShowWindow(hwnd, true);
    pm::Activate(hwnd);
  }
  while (!IsDismissed(hwnd)) {
    QMSG msg{};
    if (!pm::GetMessage(msg)) {
      // WM_QUIT ends the dialog as if it had been dismissed with an error;
      // a loop inside another passes it on, so that the program ends.
      Dismiss(hwnd, DID_ERROR);
      if (t_modalDepth > 1) {
        if (auto queue = pm::CurrentThread().queue) queue->PostSystem(msg);
      }
      break;
    }
    pm::DispatchMessage(msg);
    if (DialogRecordOf(hwnd) == nullptr) return DID_ERROR;
  }
  DialogRecord* record = DialogRecordOf(hwnd);
  if (record == nullptr) return DID_ERROR;
  // Ready to be run again; the window stays until it is destroyed.
  record->dismissed = false;
  return record->result;
}

bool Dismiss(HWND hwnd, ULONG result) {
  DialogRecord* record = DialogRecordOf(hwnd);
  if (record == nullptr) return false;
  record->dismissed = true;
  record->result = result;
  pm::ShowWindow(hwnd, false);
  // Wakes the modal loop, should it be waiting (a dismissal from outside
  // any message).
  QMSG wake{};
  wake.msg = WM_NULL;
  if (auto queue = pm::QueueOfWindow(hwnd)) queue->PostSystem(wake);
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
