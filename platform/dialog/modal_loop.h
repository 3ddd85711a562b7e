// The modal loop of a dialog, and its dismissal (no call log).
#pragma once

#include "os2/windows.h"
#include "pm/window.h"

namespace platform::dialog {

// What the dialog manager keeps of a dialog, in its frame's record: whether
// it was dismissed, and with what result.
struct DialogRecord : pm::ControlState {
  bool dismissed = false;
  ULONG result = 0;
};
// The record of a dialog's frame, made for a frame that has none yet;
// nullptr for a window that is no dialog.
DialogRecord* DialogRecordOf(HWND dialog);
// True once `dialog` is dismissed, until its modal loop has ended.
bool IsDismissed(HWND dialog);

// Runs the modal loop of `hwnd` until it is dismissed; hides it and gives
// the dismissal's result.
ULONG RunModal(HWND hwnd, bool activate = true);
bool Dismiss(HWND hwnd, ULONG result);

}  // namespace platform::dialog
