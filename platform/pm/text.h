// Window texts: copying out into a caller's buffer, and UTF-8 boundaries.
#pragma once

#include <string>
#include <string_view>

#include "os2/base.h"

namespace platform::pm {

// The longest prefix of `text` of at most `maxBytes` bytes that does not
// cut a UTF-8 character in two.
size_t FitUtf8(std::string_view text, size_t maxBytes);

// Copies `text` into `buffer` of `size` bytes, NUL-terminated, cut to fit
// without cutting a character in two. Returns the bytes copied (without
// the NUL).
LONG CopyTextOut(const std::string& text, LONG size, PCHAR buffer);

// The text of a window (internal, no call log).
std::string WindowText(HWND hwnd);
bool SetWindowText(HWND hwnd, std::string_view text);

}  // namespace platform::pm
