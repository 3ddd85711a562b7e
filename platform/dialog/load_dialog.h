// Making a dialog from its template (no call log).
#pragma once

#include "display/geometry.h"
#include "os2/windows.h"
#include "pm/window.h"
#include "resources/dialog_template.h"

namespace platform::dialog {

// Creates the dialog of `tmpl` with its items and sends it WM_INITDLG.
HWND LoadDialog(const resources::DialogTemplate& tmpl, HWND parent, HWND owner, PFNWP proc,
                PVOID params);

// An item's place in the display's units from dialog units: a horizontal
// unit is a quarter of the character box's width, a vertical one an
// eighth of its height (the terminal's box is one cell); `dialogCy` is the
// height of the dialog in dialog units, y counts up from its bottom edge.
pm::Rect ItemRect(SHORT x, SHORT y, SHORT cx, SHORT cy, SHORT dialogCy, display::Size box);

}  // namespace platform::dialog
