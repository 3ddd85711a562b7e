/* The platform tests' dialog of radio groups: three entry fields; a group
   of seven radio buttons that move the cursor without choosing, with a
   group box after them that falls inside their group; a group of two that
   choose as the cursor moves, with the three push buttons after them in
   the same group; and a group of two behind a group box without a title. */
#ifndef RADIO_GROUPS_DIALOG_H
#define RADIO_GROUPS_DIALOG_H

#define DLG_RADIO_GROUPS 200
#define DID_RG_NAME 201
#define DID_RG_FOLDER 202
#define DID_RG_NOTES 203
/* The seven shapes, 210 to 216. */
#define DID_RG_CIRCLE 210
#define DID_RG_SQUARE 211
#define DID_RG_TRIANGLE 212
#define DID_RG_DIAMOND 213
#define DID_RG_HEXAGON 214
#define DID_RG_STAR 215
#define DID_RG_CRESCENT 216
#define DID_RG_NO 220
#define DID_RG_YES 221
#define DID_RG_LEFT 230
#define DID_RG_RIGHT 231
#define DID_RG_EXIT 240

#ifndef RC_INVOKED

#include <os2.h>

#include "headless_session.h"

namespace radio_groups_dialog {

// The seven shapes, in template order.
constexpr ULONG kShapes[] = {DID_RG_CIRCLE,  DID_RG_SQUARE, DID_RG_TRIANGLE, DID_RG_DIAMOND,
                             DID_RG_HEXAGON, DID_RG_STAR,   DID_RG_CRESCENT};

// RecordingDlgProc, and "No" checked at WM_INITDLG as a program sets its
// dialog's first choice.
inline MRESULT EXPENTRY RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT result = headless::RecordingDlgProc(hwnd, msg, mp1, mp2);
  if (msg == WM_INITDLG) WinSendDlgItemMsg(hwnd, DID_RG_NO, BM_SETCHECK, MPFROMSHORT(1), 0);
  return result;
}

inline HWND Load() {
  return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingProc, NULLHANDLE, DLG_RADIO_GROUPS,
                    nullptr);
}

}  // namespace radio_groups_dialog

#endif /* RC_INVOKED */

#endif
