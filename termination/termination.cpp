/* The dialog's side of termination reporting: creating the queue and
   starting the watcher, the stop element, closing the queue, and the report
   box. */
#include "termination.h"

#include <os2.h>
#include <process.h>
#include <stdio.h>
#include <stdlib.h>

CHAR szTerminationQueue[] = "\\QUEUES\\QUINTREL.QUE";

void TerminationSetUp(HWND hwnd, PLAUNCHERSTATE pState) {
  PWATCHERHANDLES pHandles;

  /* A second copy of the program finds the name taken; it runs on without
     a queue, and only its WinStartApp starts are reported. */
  DosCreateQueue(&pState->hqTermination, QUE_FIFO | QUE_CONVERT_ADDRESS, szTerminationQueue);
  pState->hwndDialog = hwnd;

  /* The watcher gets the handles by value: the record may be gone before
     the thread first runs. */
  pHandles = (PWATCHERHANDLES)malloc(sizeof(WATCHERHANDLES));
  if (pHandles == NULL) return;
  pHandles->hqTermination = pState->hqTermination;
  pHandles->hwndDialog = pState->hwndDialog;
  if (_beginthread(TerminationWatcher, NULL, WATCHER_STACK, pHandles) == -1) free(pHandles);
}

void TerminationStop(PLAUNCHERSTATE pState) {
  DosWriteQueue(pState->hqTermination, WATCHER_STOP, 0, NULL, 0);
}

void TerminationClose(PLAUNCHERSTATE pState) { DosCloseQueue(pState->hqTermination); }

void TerminationReport(PLAUNCHERSTATE pState, MPARAM mp1, MPARAM mp2) {
  sprintf(pState->szProgram, "Application %lu terminated with code %ld",
          (unsigned long)LONGFROMMP(mp1), (long)(LONG)LONGFROMMP(mp2));
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, pState->szProgram, "Quintrel", 0, MB_ENTER);
}
