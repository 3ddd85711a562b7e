// The standard frame window: a frame of the system's frame class (border
// and title) with one client window of a class of its own inside the
// border, made in one call. A frame's client is its child FID_CLIENT; the
// window manager keeps it sized to the frame inside the border, and the
// frame hands it the focus when it is activated.
#pragma once

#include <string>

#include "os2/dialogs.h"
#include "os2/windows.h"
#include "pm/window.h"

namespace platform::pm {

// The frame's border on a display of one screen: one cell all round (a
// full-screen frame has none).
inline constexpr int kFrameBorder = 1;
// The frame's border on the display of this process: kFrameBorder, or none
// where the desktop decorates each top-level window itself.
int FrameBorder();

struct FrameWindowArgs {
  std::string title;
  HWND owner = HWND_DESKTOP;
  PFNWP proc = nullptr;  // in place of the frame class's own (a dialog's procedure)
  USHORT id = 0;
  ULONG style = 0;       // the frame's window styles; WS_VISIBLE: shown at once
  ULONG frameFlags = 0;  // FCF_ flags
  // The client's class (a WC_ name or a class's name); nullptr: no client
  // (a dialog's items stand in the frame itself).
  PCSZ clientClass = nullptr;
  int clientCx = 0;  // the client area, in cells
  int clientCy = 0;
  bool maximised = false;   // fills the desktop (a sizable frame)
  bool fullScreen = false;  // takes the whole screen, without a border
};

struct FrameWindow {
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
};

// Makes a top-level frame (and its client) of the calling thread; both
// NULLHANDLE when either cannot be made.
FrameWindow CreateFrameWindow(const FrameWindowArgs& args);

// True for a window of the frame class (CS_FRAME).
bool IsFrame(const Window& w);
// The width of `w`'s border: FrameBorder() for a frame, none for a
// full-screen frame or any other window.
int BorderOf(const Window& w);
// The frame's client (its child FID_CLIENT), or NULLHANDLE.
HWND ClientOf(HWND frame);

// Gives `hwnd` the size cx x cy; a frame's client follows, inside the
// border. Each window whose size changes hears of it (WM_SIZE), the client
// first.
void SizeWindow(HWND hwnd, int cx, int cy);

}  // namespace platform::pm
