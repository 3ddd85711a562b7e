// Window texts.
#include "pm/text.h"

#include <cstring>

#include "os2/windows.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "text/utf8.h"

namespace platform::pm {

LONG CopyTextOut(const std::string& text, LONG size, PCHAR buffer) {
  if (buffer == nullptr || size <= 0) return 0;
  // One byte stays free for the NUL: with size 5, "abcé" (5 bytes) is cut to "abc", and 3 is
  // returned.
  size_t n = text::FitUtf8(text, static_cast<size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<LONG>(n);
}

std::string WindowText(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return w == nullptr ? std::string() : w->text;
}

bool SetWindowText(HWND hwnd, std::string_view text) {
  if (FindWindow(hwnd) == nullptr) return false;
  // A string_view need not end in a NUL, but the message passes a bare pointer; the copy lives
  // until SendMsg returns.
  std::string copy(text);
  SendMsg(hwnd, WM_SETWINDOWPARAMS, MPFROMP(copy.c_str()), nullptr);
  return true;
}

}  // namespace platform::pm
