// Work that nobody sees, held while the program comes up on the screen:
// from the moment a display opens until its first paint is shown, such
// work waits and then runs in the order it came. Only work whose order
// cannot lose anything is handed here (a started thread that waits on a
// queue: what is written to the queue meanwhile waits for it there).
#pragma once

#include <functional>

namespace platform::host {

// A display has opened and has painted nothing yet: work handed to
// RunAfterFirstPaint from now on waits for FirstPaintDone.
void HoldUntilFirstPaint();

// Runs `work` now, or, while held, once the first paint is shown.
void RunAfterFirstPaint(std::function<void()> work);

// The first paint is on the screen, or the program is about to wait for
// something (then nothing is gained by holding any longer): runs the work
// that was held, on the calling thread, and holds nothing more until the
// next HoldUntilFirstPaint. Cheap when nothing is held.
void FirstPaintDone();

// True while work handed to RunAfterFirstPaint would wait.
bool HeldUntilFirstPaint();

}  // namespace platform::host
