/* The two starters: one filled form becomes one start request. */
#ifndef START_H
#define START_H

#include <os2.h>

/* Starts the program in a new child session; returns its session id, or 0
   when the start failed (already reported in a message box). */
ULONG StartWithDosStartSession(PSZ pszProgram, PSZ pszParameters, PSZ pszStartupDir,
                               PSZ pszEnvironment, SHORT sType, LONG lForeground, PSZ pszTermQueue);

/* Starts the program through the shell; returns its application handle, or
   0 when the start failed (already reported in a message box). */
HAPP StartWithWinStartApp(PSZ pszProgram, PSZ pszParameters, PSZ pszStartupDir, PSZ pszEnvironment,
                          SHORT sType, LONG lForeground, HWND hwndNotify);

#endif
