/* Start through DosStartSession: the form becomes one STARTDATA record; the
   startup directory is made the launcher's own current drive and directory
   for the time of the start. */
#include <os2.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "envlist.h"
#include "start.h"

/* How often the window list is asked again, 300 ms apart, for the entry of a
   program that is to come to the foreground before the starter gives up. */
#define SWITCH_WAIT_TRIES 6
#define SWITCH_WAIT_MS 300

ULONG StartWithDosStartSession(PSZ pszProgram, PSZ pszParameters, PSZ pszStartupDir,
                               PSZ pszEnvironment, SHORT sType, LONG lForeground,
                               PSZ pszTermQueue) {
  STARTDATA sd;
  CHAR achEnvironment[CCH_ENVBLOCK];
  CHAR achObjectBuffer[100];
  CHAR szWinCom[] = "win.com";
  CHAR szSavedDir[CCHMAXPATH];
  CHAR szRestoreDir[CCHMAXPATH + 1];
  CHAR szMessage[260];
  PSZ pszJoined = NULL;
  ULONG ulSavedDisk = 0;
  ULONG ulDriveMap = 0;
  ULONG cbSavedDir;
  ULONG ulSessionId = 0;
  ULONG ulTries;
  ULONG ulDisk;
  PID pid = 0;
  APIRET rc;
  APIRET rcSavedDir;
  HSWITCH hsw;
  CHAR chDrive;

  /* 1. The record. */
  memset(&sd, 0, sizeof(sd));
  sd.Length = sizeof(STARTDATA);
  sd.Related = SSF_RELATED_CHILD;
  sd.FgBg = SSF_FGBG_BACK;
  sd.TraceOpt = SSF_TRACEOPT_NONE;
  sd.PgmTitle = NULL;
  sd.TermQ = (PBYTE)pszTermQueue;
  sd.InheritOpt = SSF_INHERTOPT_PARENT;
  sd.IconFile = NULL;
  sd.PgmHandle = 0;
  sd.PgmControl = SSF_CONTROL_VISIBLE;
  sd.ObjectBuffer = achObjectBuffer;
  sd.ObjectBuffLen = sizeof(achObjectBuffer);
  sd.PgmName = pszProgram;
  sd.PgmInputs = (PBYTE)pszParameters;

  /* 2. The environment: none at all for an empty text. */
  sd.Environment = BuildEnvironmentBlock(pszEnvironment, achEnvironment);

  /* 3. The session type; Windows programs run as a parameter of win.com. */
  switch (sType) {
    case 0:
      sd.SessionType = SSF_TYPE_PM;
      break;
    case 1:
      sd.SessionType = SSF_TYPE_WINDOWABLEVIO;
      break;
    case 2:
      sd.SessionType = SSF_TYPE_FULLSCREEN;
      break;
    case 3:
      sd.SessionType = SSF_TYPE_WINDOWEDVDM;
      break;
    case 4:
      sd.SessionType = SSF_TYPE_VDM;
      break;
    case 5:
      sd.SessionType = PROG_31_STDSEAMLESSCOMMON;
      break;
    case 6:
      sd.SessionType = SSF_TYPE_DEFAULT;
      break;
  }
  if (sType == 5 || sType == 6) {
    pszJoined = (PSZ)malloc(strlen(pszProgram) + strlen(pszParameters) + 2);
    if (pszJoined == NULL) return 0;
    sprintf(pszJoined, "%s %s", pszProgram, pszParameters);
    sd.PgmName = szWinCom;
    sd.PgmInputs = (PBYTE)pszJoined;
  }

  /* 4. The launcher's own place, to be set again afterwards. */
  DosQueryCurrentDisk(&ulSavedDisk, &ulDriveMap);
  szSavedDir[0] = '\0';
  cbSavedDir = sizeof(szSavedDir);
  rcSavedDir = DosQueryCurrentDir(ulSavedDisk, (PBYTE)szSavedDir, &cbSavedDir);

  /* 5. The startup directory, with or without a drive. A drive or
     directory that cannot be set is the start's failure: the program would
     otherwise run in the launcher's own place. */
  rc = NO_ERROR;
  if (strlen(pszStartupDir) >= 2 && pszStartupDir[1] == ':') {
    chDrive = pszStartupDir[0];
    if (chDrive >= 'a' && chDrive <= 'z') chDrive = (CHAR)(chDrive - 'a' + 'A');
    ulDisk = (ULONG)(UCHAR)chDrive - 64;
    rc = DosSetDefaultDisk(ulDisk);
    if (rc == NO_ERROR && strlen(pszStartupDir) > 2) rc = DosSetCurrentDir(pszStartupDir + 2);
  } else if (pszStartupDir[0] != '\0') {
    rc = DosSetCurrentDir(pszStartupDir);
  }

  /* 6. The start; the new program starts in the current drive and
     directory. */
  if (rc == NO_ERROR) rc = DosStartSession(&sd, &ulSessionId, &pid);

  /* 7. The switch to the new program, once it has a window-list entry. */
  if (lForeground != 0 && (rc == NO_ERROR || rc == ERROR_SMG_START_IN_BACKGROUND)) {
    hsw = WinQuerySwitchHandle(NULLHANDLE, pid);
    for (ulTries = 0; hsw == NULLHANDLE && ulTries < SWITCH_WAIT_TRIES; ulTries++) {
      DosSleep(SWITCH_WAIT_MS);
      hsw = WinQuerySwitchHandle(NULLHANDLE, pid);
    }
    if (hsw != NULLHANDLE) WinSwitchToProgram(hsw);
  }

  /* 8. */
  if (pszJoined != NULL) free(pszJoined);

  /* 9. Back to the launcher's own drive and directory. A directory that
     could not be read is not set back: the buffer would hold nothing. */
  DosSetDefaultDisk(ulSavedDisk);
  if (rcSavedDir == NO_ERROR) {
    sprintf(szRestoreDir, "\\%s", szSavedDir);
    DosSetCurrentDir(szRestoreDir);
  }

  /* 10. A failed start, shown once everything is set back. */
  if (rc != NO_ERROR && rc != ERROR_SMG_START_IN_BACKGROUND) {
    sprintf(szMessage, "Program failed error 0x%04x", rc);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, szMessage, "", 0, MB_ENTER | MB_ICONHAND);
    return 0;
  }
  return ulSessionId;
}
