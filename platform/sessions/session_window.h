// The window of a text session: a frame on the desktop titled with the
// program (or, for a full-screen session, the whole screen), whose client
// area shows the session's screen and sends it the keys typed while it
// has the focus.
// Made and used on the thread that shows the windows; the Post functions
// are safe from any thread.
#pragma once

#include <functional>
#include <string>

#include "os2/windows.h"

namespace platform::sessions {

class TextSession;

// True when the calling thread can show session windows (it has a
// message queue, whose loop also reads the sessions' output).
bool CanShowSessions();

// Registers the class of a session window's client (when the platform
// starts).
void RegisterSessionClass();

// The size in cells of the client area of a session window made now: the
// whole screen for a full-screen session; else, on the terminal, the
// desktop inside a frame, and on a desktop that shows windows apart a
// text console's 80 x 25.
void NewSessionSize(bool fullScreen, int& cols, int& rows);

// Makes the window for the pty behind `master` (the window owns it from
// now on) and shows it: on top with the focus when `foreground`, else
// behind the other windows. On the terminal a windowed session's frame
// starts maximised and can be restored; on a desktop that shows windows
// apart it is a window of `cols` x `rows` cells that the user sizes in
// whole cells. A full-screen session's window has no frame and takes the
// whole screen while it is in front. The desktop's close button calls
// `onClose` with the frame (it hangs up the program; false: the program
// is not known, and the window just closes). NULLHANDLE when the calling
// thread has no message queue (nothing would show it or read the pty).
HWND OpenSessionWindow(const std::string& title, int master, int cols, int rows, bool fullScreen,
                       bool foreground, std::function<bool(HWND)> onClose = {});

// The session of a session window (the frame), or nullptr.
TextSession* SessionOfWindow(HWND frame);

// The program of the session ended: its window closes.
void PostSessionEnded(HWND frame);
// The session comes to the front with the focus (the window list chose it).
void PostSessionActivate(HWND frame);

}  // namespace platform::sessions
