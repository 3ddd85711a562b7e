/* Start through WinStartApp: the form becomes one PROGDETAILS record for the
   shell. */
#include <os2.h>
#include <stdio.h>
#include <string.h>

#include "envlist.h"
#include "launcher.h"
#include "start.h"

#ifdef QUINTREL_SILENT
#define START_OPTIONS SAF_INSTALLEDCMDLINE
#else
/* A child application: the shell tells the dialog when it ends. */
#define START_OPTIONS (SAF_INSTALLEDCMDLINE | SAF_STARTCHILDAPP)
#endif

HAPP StartWithWinStartApp(PSZ pszProgram, PSZ pszParameters, PSZ pszStartupDir, PSZ pszEnvironment,
                          SHORT sType, LONG lForeground, HWND hwndNotify) {
  PROGDETAILS pd;
  CHAR achEnvironment[CCH_ENVBLOCK];
  CHAR szMessage[260];
  HAPP happ;
  HAB hab;
  ERRORID errid;

  memset(&pd, 0, sizeof(pd));
  pd.Length = sizeof(PROGDETAILS);
  pd.pszExecutable = pszProgram;
  pd.pszStartupDir = pszStartupDir;
  pd.pszParameters = pszParameters;
  pd.progt.fbVisible = SHE_VISIBLE;

  // Splitting writes NULs into the caller's text, so "A=1,B=2" reads as "A=1" afterwards. An empty
  // text gives NULL. The block lies in this frame and lasts only until the return.
  pd.pszEnvironment = (PSZ)BuildEnvironmentBlock(pszEnvironment, achEnvironment);

  // A type outside 0 to 6 leaves `progc` at the zero set by memset.
  switch (sType) {
    case 0:
      pd.progt.progc = PROG_PM;
      break;
    case 1:
      pd.progt.progc = PROG_WINDOWABLEVIO;
      break;
    case 2:
      pd.progt.progc = PROG_FULLSCREEN;
      break;
    case 3:
      pd.progt.progc = PROG_WINDOWEDVDM;
      break;
    case 4:
      pd.progt.progc = PROG_VDM;
      break;
    case 5:
      pd.progt.progc = PROG_31_STDSEAMLESSCOMMON;
      break;
    case 6:
      pd.progt.progc = PROG_31_ENH;
      break;
  }

  pd.swpInitial.hwndInsertBehind = lForeground != 0 ? HWND_TOP : HWND_BOTTOM;

  // The parameters travel in the record: SAF_INSTALLEDCMDLINE makes the shell take them from
  // there, so the separate argument is NULL.
  happ = WinStartApp(hwndNotify, &pd, NULL, NULL, START_OPTIONS);
  if (happ != NULLHANDLE) return happ;

#ifdef QUINTREL_SILENT
  hab = habMain;
#else
  hab = WinQueryAnchorBlock(hwndNotify);
#endif
  // Fetched before the message box, whose own calls could replace the last error of this anchor
  // block.
  errid = WinGetLastError(hab);
  // ERRORIDERROR keeps the low 16 bits and drops the severity, so 0x81234 is shown as 1234.
  sprintf(szMessage, "Program failed error %x", (unsigned)ERRORIDERROR(errid));
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, szMessage, "", 0, MB_ENTER | MB_ICONHAND);
  return 0;
}
