// Making a dialog from its template (no call log).
#pragma once

#include "os2/windows.h"
#include "pm/window.h"
#include "resources/dialog_template.h"

namespace platform::dialog {

// Creates the dialog of `tmpl` with its items and sends it WM_INITDLG.
HWND LoadDialog(const resources::DialogTemplate& tmpl, HWND parent, HWND owner, PFNWP proc,
                PVOID params);

// Dialog units to cells: 4 horizontal units a column, 8 vertical units a
// row; `dialogCy` is the height of the dialog, whose top row is row 0.
pm::Rect ItemCells(SHORT x, SHORT y, SHORT cx, SHORT cy, SHORT dialogCy);

}  // namespace platform::dialog
