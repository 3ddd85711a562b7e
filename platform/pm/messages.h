// Sending, posting and receiving messages inside the platform, without
// entries in the call log (the public Win* forms log and call these).
#pragma once

#include "os2/windows.h"

namespace platform::pm {

MRESULT SendMsg(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr);
bool PostMsg(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr);
// Blocks until a message comes; false for WM_QUIT (also when a scripted
// display ran out of actions and waited too long).
bool GetMessage(QMSG& out);
MRESULT DispatchMessage(const QMSG& msg);
// Dispatches every message that is waiting (posted or input), without
// blocking. Returns how many it dispatched.
int PumpMessages();

// From any thread: the top-level window `hwnd` is to become the active one
// with the focus (the window list switched to it). Carried out by the
// window's own thread when it takes the request from its queue.
bool RequestActivation(HWND hwnd);

// True when the calling thread's queue holds a message or the display has
// input waiting: a handler of a watched descriptor that takes its work in
// portions (a session's output) stops there, so that they go first.
bool MessagesOrInputWaiting();

// A queue message for `hwnd`.
inline QMSG MakeMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  QMSG q{};
  q.hwnd = hwnd;
  q.msg = msg;
  q.mp1 = mp1;
  q.mp2 = mp2;
  return q;
}

// Marks a QMSG that came from the display's input.
inline constexpr ULONG kFromInput = 0x4b455901;

}  // namespace platform::pm
