// The default handling of the controls, and the registration of their
// classes.
#include <cctype>

#include "controls/controls.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "pm/window_classes.h"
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

void RegisterControlClasses() {
  pm::RegisterSystemClass(WC_FRAME, FrameProc, CS_FRAME);
  pm::RegisterSystemClass(WC_BUTTON, ButtonProc, 0);
  pm::RegisterSystemClass(WC_STATIC, StaticProc, 0);
  pm::RegisterSystemClass(WC_ENTRYFIELD, EntryFieldProc, 0);
}

}  // namespace platform::controls
