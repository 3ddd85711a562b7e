// The default handling of the controls.
#include "controls/control_base.h"

#include <cctype>

#include "pm/compositor.h"
#include "pm/frame_window.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "pm/window_manager.h"

namespace platform::controls {

MRESULT DefControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  pm::Window* w = pm::FindWindow(hwnd);
  if (w == nullptr) return nullptr;
  switch (msg) {
    case WM_SETWINDOWPARAMS:
      w->text = mp1 != nullptr ? static_cast<const char*>(mp1) : "";
      pm::Invalidate();
      return MRFROMSHORT(TRUE);
    case WM_CHAR:
      // Keys a control does not use go to its owner (the dialog navigates).
      if (w->owner != NULLHANDLE && w->owner != HWND_DESKTOP)
        return pm::SendMsg(w->owner, msg, mp1, mp2);
      return nullptr;
    case WM_SETFOCUS:
      pm::Invalidate();
      return nullptr;
    case WM_SYSCOMMAND:
      // The close command (the desktop's close button) asks the frame's
      // client to close, or the frame itself when it has none (a dialog).
      if (SHORT1FROMMP(mp1) == SC_CLOSE && pm::IsFrame(*w)) {
        HWND client = pm::ClientOf(hwnd);
        pm::PostMsg(client != NULLHANDLE ? client : hwnd, WM_CLOSE, nullptr, nullptr);
      }
      return nullptr;
    case WM_CLOSE:
      // A window that does not handle its close ends its thread's message
      // loop: WM_QUIT to its queue.
      pm::PostMsg(hwnd, WM_QUIT, nullptr, nullptr);
      return nullptr;
    default:
      return nullptr;
  }
}

char MnemonicOf(const char* text) {
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
    if (*p != '~') continue;
    unsigned char next = static_cast<unsigned char>(p[1]);
    if (next == '~') {
      ++p;
      continue;
    }
    return static_cast<char>(next);
  }
  return 0;
}

}  // namespace platform::controls
