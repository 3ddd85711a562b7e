// Windows that appear while the user is typing: a message box that opens
// in the middle of a word is shown on top at once, but takes the focus only
// when the typing pauses, so that the rest of the word still lands where
// the user was typing. While a full-screen session owns the screen, such
// a window waits behind it until the user comes back to the desktop; while
// the window list is open, behind the list until it is put away.
#pragma once

#include "os2/windows.h"

namespace platform::pm {

// Notes a key on its way to the focus window. `typing`: a character or an
// editing key for the entry field that has the focus, or any key for a
// text session's window. Any other key (Enter,
// Escape, Tab, a mnemonic) ends the typing: a waiting window takes the
// focus first, and the key goes to it.
void NoteKey(bool typing);

// Shows `top` on top of the others and gives it the activation and the
// focus (to `focus`, one of its items) now, or, while the user is typing,
// once the typing pauses.
void ActivateWhenTypingPauses(HWND top, HWND focus);

// Activates the waiting windows whose turn has come; true when one was.
bool ActivateDueWindows();
// Milliseconds until the next waiting window's turn, or -1 for none.
int MillisUntilNextActivation();

}  // namespace platform::pm
