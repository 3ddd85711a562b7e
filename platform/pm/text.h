// Window texts, and copying them out into a caller's buffer.
#pragma once

#include <string>
#include <string_view>

#include "display/cell_painter.h"
#include "os2/base.h"

namespace platform::pm {

// Copies `text` into `buffer` of `size` bytes, NUL-terminated, cut to fit
// without cutting a character in two. Returns the bytes copied (without
// the NUL).
LONG CopyTextOut(const std::string& text, LONG size, PCHAR buffer);

// The text of a window (internal, no call log).
std::string WindowText(HWND hwnd);
bool SetWindowText(HWND hwnd, std::string_view text);

// The number of columns that `text` takes in cells (with `mnemonics`, a
// "~" takes none): what the window manager lays windows out by.
using display::TextColumns;

}  // namespace platform::pm
