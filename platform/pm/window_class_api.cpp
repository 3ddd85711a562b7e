// The public calls on window classes: WinRegisterClass, and
// WinCreateWindow, which makes a window of any registered class.
#include <string>

#include "os2/windows.h"
#include "os2/winerrors.h"
#include "pm/frame_window.h"
#include "pm/last_error.h"
#include "pm/placement.h"
#include "pm/window.h"
#include "pm/window_classes.h"
#include "pm/window_manager.h"
#include "trace/call_trace.h"

using namespace platform::pm;

namespace {

// A class name for the call trace: a WC_ name as its integer atom ("#3").
std::string ClassNameText(PCSZ name) {
  if (name == nullptr) return "NULL";
  if (IsWcName(name)) return "#" + std::to_string(AtomOfWc(name));
  return name;
}

BOOL Fail(ULONG code) {
  SetLastErrorOfCurrentThread(MAKEERRORID(SEVERITY_ERROR, code));
  return FALSE;
}

// The client area's height of the window a child is created in (y counts
// from its bottom edge); for a top-level window, no height: the window
// manager places it from the desktop's bottom.
int ParentHeight(const Window* parent) {
  return parent == nullptr ? 0 : parent->rect.cy - 2 * BorderOf(*parent);
}

}  // namespace

BOOL APIENTRY WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                               ULONG cbWindowData) {
  PLATFORM_LOG_CALL("WinRegisterClass", hab, ClassNameText(pszClassName),
                    reinterpret_cast<void*>(pfnWndProc), flStyle, cbWindowData);
  switch (RegisterProgramClass(pszClassName, pfnWndProc, flStyle, cbWindowData)) {
    case ClassError::None:
      return TRUE;
    case ClassError::SystemClass:
      // The name is a class of the system's, which no program replaces.
      return Fail(PMERR_PARAMETER_OUT_OF_RANGE);
    default:
      return Fail(PMERR_INVALID_PARAMETERS);
  }
}

HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x,
                              LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind,
                              ULONG id, PVOID pCtlData, PVOID pPresParams) {
  PLATFORM_LOG_CALL("WinCreateWindow", hwndParent, ClassNameText(pszClass), pszName, flStyle, x, y,
                    cx, cy, hwndOwner, hwndInsertBehind, id, pCtlData, pPresParams);
  bool topLevel = hwndParent == HWND_DESKTOP;
  Window* parent = topLevel ? nullptr : FindWindow(hwndParent);
  if (!topLevel && parent == nullptr) return Fail(PMERR_INVALID_HWND);
  CreateWindowArgs args;
  args.classAtom = ClassAtomOf(pszClass);
  if (args.classAtom == 0) return Fail(PMERR_INVALID_PARAMETERS);
  args.parent = hwndParent;
  args.owner = hwndOwner;
  args.id = static_cast<USHORT>(id);
  args.style = flStyle;
  args.text = pszName != nullptr ? pszName : "";
  args.rect = Rect{x, ParentHeight(parent) - y - cy, cx, cy};
  args.createData = pCtlData;
  HWND hwnd = CreateWindow(args);
  if (hwnd == NULLHANDLE || !topLevel) return hwnd;
  AnchorWindow(hwnd, x, y);
  if (hwndInsertBehind == HWND_BOTTOM) SendToBottom(hwnd);
  return hwnd;
}
