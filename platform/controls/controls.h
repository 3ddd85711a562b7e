// The system's controls as the rest of the platform knows them: their
// window procedures, what every control does by default, and the codes
// they share with the dialog manager (a button's notification, the icon
// style of a message box's static).
#pragma once

#include "os2/dialogs.h"
#include "os2/windows.h"

namespace platform::controls {

// WM_CONTROL notification of a button the user selected.
inline constexpr USHORT kBnClicked = 1;

// A static control that shows a message box's icon.
inline constexpr ULONG kSsIcon = 0x0003;

// The window procedures of the controls.
MRESULT EXPENTRY FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// What every control does with the messages it leaves alone: keeps its
// text, and hands keys it does not use to its owner (the dialog).
MRESULT DefControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Registers the controls' classes (WC_FRAME, WC_BUTTON, WC_STATIC,
// WC_ENTRYFIELD) with the window manager, when the platform starts.
void RegisterControlClasses();

// The letter that "~" marks in `text`, or 0.
char MnemonicOf(const char* text);

}  // namespace platform::controls
