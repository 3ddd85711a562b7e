// The started programs' own windows, on a display that shows windows
// apart: a program that runs without a window of ours (a graphical one)
// is looked for on the desktop once started, brought to the front when the
// window list switches to it, and asked to close when its entry is closed.
// On a display of one screen (the terminal's) a started program has no
// window of its own to find: every call answers "no window". Safe from
// any thread: the display is asked on the thread that shows the windows.
#pragma once

#include "os2.h"

namespace platform::shell {

// Looks for the first window of program `pid`, just started; with
// `foreground`, it becomes the active window when found.
void WatchWindowOfProgram(PID pid, bool foreground);
// Brings the program's window to the front (one still looked for: when it
// comes). false when no window of it is known or looked for.
bool ActivateWindowOfProgram(PID pid);
// Asks the program's window to close; false when no window of it is known.
bool CloseWindowOfProgram(PID pid);
// True when the program's window is known.
bool ProgramHasWindow(PID pid);

}  // namespace platform::shell
