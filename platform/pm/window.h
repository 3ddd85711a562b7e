// The window record and the window table that maps handles to windows.
// A window belongs to the thread that created it; only that thread reads or
// changes its record. Other threads only find its queue (to post to it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/geometry.h"
#include "os2/dialogs.h"
#include "os2/windows.h"
#include "pm/message_queue.h"
#include "pm/window_classes.h"

namespace platform::pm {

// A place in the display's units (cells, pixels), relative to the parent's
// client area (top-level windows: to the screen's top-left corner).
using Rect = display::Rect;

// A control's own state, owned by its window.
struct ControlState {
  virtual ~ControlState() = default;
};

// Where a top-level window stands. The window manager's own: other layers
// read it and change it only through the window manager's calls
// (CentreWindow, AnchorWindow, MaximiseWindow, SetRestoredSize, and a
// frame made full screen by CreateFrameWindow).
struct Placement {
  // Column and rows above the desktop's bottom, or centred.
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
  // A frame whose client is a grid of cells: the cell's size, by which
  // a desktop that sizes windows itself lets the user size it.
  int gridCx = 0;
  int gridCy = 0;
};

struct Window {
  HWND hwnd = NULLHANDLE;
  ULONG classAtom = 0;        // the class's atom (a system class: the low word of its WC_ name)
  ULONG classStyle = 0;       // the class's CS_ styles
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
  // The state of the window's class (a control's), or of the dialog
  // manager for a dialog's frame (the frame class keeps none).
  std::unique_ptr<ControlState> control;
  HWND lastFocus = NULLHANDLE;  // the descendant that had the focus last
  Placement placement;
  // When the active window goes, the top-most visible window that comes
  // first (a message box) takes the activation before any other: closing
  // one box hands the focus to the box beneath it.
  bool firstForActivation = false;
  bool destroying = false;
};

// The system's window classes, as a window record keeps them: the low word
// of their WC_ names.
inline constexpr ULONG kClassFrame = PM_WC_ATOM(WC_FRAME);
inline constexpr ULONG kClassButton = PM_WC_ATOM(WC_BUTTON);
inline constexpr ULONG kClassStatic = PM_WC_ATOM(WC_STATIC);
inline constexpr ULONG kClassEntryField = PM_WC_ATOM(WC_ENTRYFIELD);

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
  PVOID createData = nullptr;  // mp1 of WM_CREATE (WinCreateWindow's control data)
};

// Creates a window of the calling thread (which must have a message queue)
// and sends its class procedure WM_CREATE; a procedure that answers TRUE
// stops the creation. NULLHANDLE when the thread has no queue, the class is
// not registered or the creation was stopped.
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

// The top-level window that contains `hwnd` (itself if it is top-level).
HWND TopLevelOf(HWND hwnd);

}  // namespace platform::pm
