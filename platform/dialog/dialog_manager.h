// The dialog manager's own operations, shared by the public dialog calls
// and the message boxes (no call log).
#pragma once

#include "os2/dialogs.h"
#include "os2/windows.h"
#include "pm/window.h"
#include "resources/dialog_template.h"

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

// Creates the dialog of `tmpl` with its items and sends it WM_INITDLG.
HWND LoadDialog(const DialogTemplate& tmpl, HWND parent, HWND owner, PFNWP proc, PVOID params);
// Runs the modal loop of `hwnd` until it is dismissed; hides it and gives
// the dismissal's result.
ULONG RunModal(HWND hwnd, bool activate = true);
bool Dismiss(HWND hwnd, ULONG result);
HWND ItemFromId(HWND dialog, ULONG id);
// The item that Tab lands on first: the first tab stop (a radio group's
// checked button).
HWND FirstTabStop(HWND dialog);
// WinDefDlgProc without the call log.
MRESULT DefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The keyboard interface of a dialog (WinDefDlgProc's WM_CHAR).
MRESULT DialogChar(HWND dialog, MPARAM mp1, MPARAM mp2);

// Dialog units to cells: 4 horizontal units a column, 8 vertical units a
// row; `dialogCy` is the height of the dialog, whose top row is row 0.
pm::Rect ItemCells(SHORT x, SHORT y, SHORT cx, SHORT cy, SHORT dialogCy);

}  // namespace platform::dialog
