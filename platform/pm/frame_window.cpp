// The standard frame window and the sizing of a frame's client.
#include "pm/frame_window.h"

#include <algorithm>

#include "display/display_registry.h"
#include "pm/messages.h"

namespace platform::pm {
namespace {

// Builds a frame with its client and keeps their sizes in step. Creation works outwards: the
// client size is given and the border added on both sides, so 80 x 25 with a border of 1 makes a
// frame of 82 x 27. SizeWindow works inwards, from the frame's size to the client's. ClientOf
// finds the client among the frame's children by its FID_CLIENT id.
HWND CreateFrame(const FrameWindowArgs& args) {
  int border = args.fullScreen ? 0 : FrameBorder();
  CreateWindowArgs frame;
  frame.classAtom = kClassFrame;
  frame.proc = args.proc;
  frame.parent = HWND_DESKTOP;
  frame.owner = args.owner;
  frame.id = args.id;
  frame.style = args.style;
  frame.frameFlags = args.frameFlags;
  frame.text = args.title;
  frame.rect = Rect{0, 0, args.clientCx + 2 * border, args.clientCy + 2 * border};
  HWND hwnd = CreateWindow(frame);
  if (Window* w = FindWindow(hwnd)) {
    w->placement.fullScreen = args.fullScreen;
    w->placement.maximised = args.maximised;
  }
  return hwnd;
}

// Changes the size of `w` and tells it, when that is a change.
void Resize(Window& w, int cx, int cy) {
  // The new size is stored before WM_SIZE goes out, so the window procedure already sees it; an
  // unchanged size sends nothing.
  int oldCx = w.rect.cx, oldCy = w.rect.cy;
  w.rect.cx = cx;
  w.rect.cy = cy;
  if (oldCx != cx || oldCy != cy)
    SendMsg(w.hwnd, WM_SIZE, MPFROM2SHORT(oldCx, oldCy), MPFROM2SHORT(cx, cy));
}

}  // namespace

FrameWindow CreateFrameWindow(const FrameWindowArgs& args) {
  FrameWindow out;
  out.frame = CreateFrame(args);
  // Without a client class, the frame alone is the complete result.
  if (out.frame == NULLHANDLE || args.clientClass == nullptr) return out;
  CreateWindowArgs client;
  client.classAtom = ClassAtomOf(args.clientClass);
  client.parent = out.frame;
  client.owner = out.frame;
  client.id = FID_CLIENT;
  client.style = WS_VISIBLE;
  client.rect = Rect{0, 0, args.clientCx, args.clientCy};
  out.client = CreateWindow(client);
  Window* f = FindWindow(out.frame);
  if (out.client == NULLHANDLE || f == nullptr) {
    // The caller gets both windows or neither.
    DestroyWindow(out.frame);
    return FrameWindow{};
  }
  f->lastFocus = out.client;
  return out;
}

bool IsFrame(const Window& w) { return (w.classStyle & CS_FRAME) != 0; }

// With no border, the client is as large as the frame.
int FrameBorder() { return display::CurrentDisplay().ShowsWindowsApart() ? 0 : kFrameBorder; }

int BorderOf(const Window& w) { return IsFrame(w) && !w.placement.fullScreen ? FrameBorder() : 0; }

HWND ClientOf(HWND frame) {
  Window* w = FindWindow(frame);
  if (w == nullptr) return NULLHANDLE;
  for (HWND kid : w->children)
    if (Window* k = FindWindow(kid); k != nullptr && k->id == FID_CLIENT) return kid;
  return NULLHANDLE;
}

void SizeWindow(HWND hwnd, int cx, int cy) {
  Window* w = FindWindow(hwnd);
  if (w == nullptr) return;
  // The client first: the frame's own procedure finds it sized.
  if (Window* c = FindWindow(ClientOf(hwnd))) {
    int border = BorderOf(*w);
    // At least one cell each way: a frame 1 wide with a border of 1 would otherwise give -1.
    Resize(*c, std::max(1, cx - 2 * border), std::max(1, cy - 2 * border));
  }
  // Looked up again, because the client's WM_SIZE handler has run and may have destroyed the
  // frame.
  if ((w = FindWindow(hwnd)) != nullptr) Resize(*w, cx, cy);
}

}  // namespace platform::pm
