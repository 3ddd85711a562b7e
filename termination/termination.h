/* Reporting the end of started programs: the termination queue, its
   watcher thread and the report box. */
#ifndef TERMINATION_H
#define TERMINATION_H

#include <os2.h>

#include "launcher.h"

/* Request value of the element that ends the watcher. */
#define WATCHER_STOP 400

/* Stack of the watcher thread. */
#define WATCHER_STACK 8000

/* The queue that sessions started with it report their end to. */
extern CHAR szTerminationQueue[];

/* What the watcher is handed when it starts: its own copy of the two
   handles, so that it never depends on the dialog's record. */
typedef struct _WATCHERHANDLES {
  HQUEUE hqTermination;
  HWND hwndDialog;
} WATCHERHANDLES;
typedef WATCHERHANDLES *PWATCHERHANDLES;

void TerminationSetUp(HWND hwnd, PLAUNCHERSTATE pState);
void TerminationStop(PLAUNCHERSTATE pState);
void TerminationClose(PLAUNCHERSTATE pState);
void TerminationReport(PLAUNCHERSTATE pState, MPARAM mp1, MPARAM mp2);

void TerminationWatcher(void *pArg);

#endif
