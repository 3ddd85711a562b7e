// The window record and the window table that maps handles to windows.
// A window belongs to the thread that created it; only that thread reads or
// changes its record. Other threads only find its queue (to post to it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "os2/dialogs.h"
#include "os2/windows.h"
#include "pm/message_queue.h"

namespace platform::pm {

// A place in cells, relative to the parent's client area (top-level
// windows: to the screen's top-left corner).
struct Rect {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + cx && py < y + cy; }
};

// A control's own state, owned by its window.
struct ControlState {
  virtual ~ControlState() = default;
};

struct Window {
  HWND hwnd = NULLHANDLE;
  ULONG classAtom = 0;        // low word of the WC_ class
  PFNWP proc = nullptr;       // the window procedure (a dialog's: the dialog procedure)
  PFNWP classProc = nullptr;  // the class's own procedure: painting, defaults
  HWND parent = NULLHANDLE;
  HWND owner = NULLHANDLE;
  USHORT id = 0;
  ULONG style = 0;
  ULONG frameFlags = 0;
  std::string text;
  uintptr_t user = 0;  // QWL_USER
  TID tid = 0;
  std::shared_ptr<MessageQueue> queue;
  Rect rect;
  std::vector<HWND> children;  // in creation (template) order
  std::unique_ptr<ControlState> control;
  // Dialogs and other top-level windows.
  bool isDialog = false;
  bool dismissed = false;
  ULONG result = 0;
  HWND lastFocus = NULLHANDLE;  // the descendant that had the focus last
  // Where a top-level window wants to stand: column and rows above the
  // desktop's bottom, or centred.
  int anchorX = 0;
  int anchorBottom = 0;
  bool centred = false;
  // Fills the whole desktop, whatever its size; WM_SIZE tells it a change.
  bool maximised = false;
  // Takes the whole screen, the window list's line too, while it is the
  // top-most window; hidden while any other window is above it. It has no
  // border: its client area is all of it.
  bool fullScreen = false;
  // A sizable frame (FCF_SIZEBORDER): the size it has when not maximised,
  // made smaller where the desktop is smaller.
  int restoredCx = 0;
  int restoredCy = 0;
  bool isMessageBox = false;
  bool destroying = false;
};

// The system's window classes, as a window record keeps them: the low word
// of their WC_ names (WC_FRAME is 0xffff0001, and so on).
inline constexpr ULONG kClassFrame = 1;
inline constexpr ULONG kClassButton = 3;
inline constexpr ULONG kClassStatic = 5;
inline constexpr ULONG kClassEntryField = 6;

// What a window is created from.
struct CreateWindowArgs {
  ULONG classAtom = 0;
  PFNWP proc = nullptr;  // nullptr: the class's own procedure
  HWND parent = NULLHANDLE;
  HWND owner = NULLHANDLE;
  USHORT id = 0;
  ULONG style = 0;
  ULONG frameFlags = 0;
  std::string text;
  Rect rect;
};

// Creates a window of the calling thread (which must have a message queue)
// and sends it WM_CREATE. NULLHANDLE when the thread has no queue.
HWND CreateWindow(const CreateWindowArgs& args);
// The record of `hwnd` if it is a window of the calling thread, else nullptr.
Window* FindWindow(HWND hwnd);
// The queue of `hwnd` from any thread, or nullptr.
std::shared_ptr<MessageQueue> QueueOfWindow(HWND hwnd);
// Destroys `hwnd` and its children (WM_DESTROY to each, children first... as
// the system does: the window first, then its children).
bool DestroyWindow(HWND hwnd);
// Every window of the calling thread whose parent is the desktop, oldest first.
std::vector<HWND> TopLevelWindowsOfThread();

// The class procedure for a WC_ atom (nullptr for an unknown class).
PFNWP ClassProcedure(ULONG classAtom);

// The top-level window that contains `hwnd` (itself if it is top-level).
HWND TopLevelOf(HWND hwnd);

}  // namespace platform::pm
