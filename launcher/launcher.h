/* Launcher dialog: resource ids and the per-dialog record. */
#ifndef LAUNCHER_H
#define LAUNCHER_H

/* Numbers the dialog's controls and lays out the record that carries a launch from the form to a
   starter. LauncherDlgProc keeps the record and LauncherRun refills it on every Run. RC_INVOKED
   leaves the resource compiler only the ids. */
#define DLG_LAUNCHER 600
#define DID_PROGRAM 601
#define DID_PARAMETERS 602
#define DID_STARTDIR 603
#define DID_TYPE 604
#define DID_TYPE_OS2WINDOW 605
#define DID_TYPE_OS2FULLSCREEN 606
#define DID_TYPE_DOSWINDOW 607
#define DID_TYPE_DOSFULLSCREEN 608
#define DID_TYPE_WINSEAMLESS 609
#define DID_TYPE_WINFULLSCREEN 610
#define DID_ENVIRONMENT 611
#define DID_METHOD 612
#define DID_METHOD_WINSTARTAPP 613
#define DID_FOREGROUND 614
#define DID_FOREGROUND_YES 615
#define DID_EXIT 616

#ifndef RC_INVOKED

#include <os2.h>

/* Text limits of the entry fields, and the buffers that hold their texts. */
#define CCH_TEXTLIMIT 256
#define CCH_ENVLIMIT 500
/* A buffer must exceed its text limit by at least one for the null: 256 fits in 260, 500 exactly
   in 501. */
#define CCH_TEXT 260
#define CCH_ENV 501

typedef struct _LAUNCHERSTATE {
  CHAR szProgram[CCH_TEXT];
  CHAR szParameters[CCH_TEXT];
  CHAR szStartupDir[CCH_TEXT];
  CHAR szEnvironment[CCH_ENV];
  /* Index of the checked button within its group, -1 for none. */
  SHORT sType;
  SHORT sForeground;
  SHORT sMethod;
#ifndef QUINTREL_SILENT
  HQUEUE hqTermination;
  HWND hwndDialog;
#endif
} LAUNCHERSTATE;
typedef LAUNCHERSTATE *PLAUNCHERSTATE;

MRESULT EXPENTRY LauncherDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT LauncherRun(HWND hwnd, PLAUNCHERSTATE pState);

#ifdef QUINTREL_SILENT
extern HAB habMain;
#endif

#endif /* RC_INVOKED */

#endif
