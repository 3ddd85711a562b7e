/* The watcher thread: turns every termination element of the queue into a
   WM_APPTERMINATENOTIFY to the dialog, until the stop element comes or the
   queue goes away. */
#include <os2.h>
#include <stdlib.h>

#include "termination.h"

/* Pause before a report is posted again to a dialog whose message queue is
   full. */
#define REPOST_WAIT_MS 20

static void PostReport(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  /* A full message queue must not lose the report: wait until the dialog
     has room again, or is gone. */
  while (!WinPostMsg(hwnd, WM_APPTERMINATENOTIFY, mp1, mp2)) {
    if (!WinIsWindow(NULLHANDLE, hwnd)) return;
    DosSleep(REPOST_WAIT_MS);
  }
}

void TerminationWatcher(void *pArg) {
  PWATCHERHANDLES pHandles = (PWATCHERHANDLES)pArg;
  HQUEUE hq = pHandles->hqTermination;
  HWND hwnd = pHandles->hwndDialog;
  REQUESTDATA request;
  ULONG cbData;
  PVOID pData;
  BYTE bPriority;
  APIRET rc;
  PUSHORT pusWords;

  free(pHandles);

  for (;;) {
    pData = NULL;
    cbData = 0;
    rc = DosReadQueue(hq, &request, &cbData, &pData, 0, DCWW_WAIT, &bPriority, NULLHANDLE);
    if (rc != NO_ERROR) return;

    if (request.ulData == 0 && pData != NULL) {
      pusWords = (PUSHORT)pData;
      PostReport(hwnd, MPFROMLONG((ULONG)pusWords[0]), MPFROMLONG((LONG)(SHORT)pusWords[1]));
    }
    if (pData != NULL) DosFreeMem(pData);
    if (request.ulData == WATCHER_STOP) return;
  }
}
