/* The shell: the window list (switch list) and starting applications. */
#ifndef OS2_SHELL_H
#define OS2_SHELL_H

#include "os2/base.h"
#include "os2/windows.h"

/* Two records carry the work here: SWCNTRL describes an entry of the window list, which is
   afterwards reached through its HSWITCH, and PROGDETAILS describes a program for WinStartApp.
   Each has its own set of constants for visibility, and the two sets do not agree on their values. */
#define MAXNAMEL 60

/* Window-list entry. */
#define SWL_INVISIBLE 0x01
#define SWL_GRAYED 0x02
#define SWL_VISIBLE 0x04
/* Same number as SWL_INVISIBLE, but meant for fbJump, while the three values above belong in
   uchVisibility. */
#define SWL_NOTJUMPABLE 0x01
#define SWL_JUMPABLE 0x02

typedef struct _SWCNTRL {
  HWND hwnd;
  HWND hwndIcon;
  HPROGRAM hprog;
  PID idProcess;
  ULONG idSession;
  ULONG uchVisibility;
  ULONG fbJump;
  /* 60 + 4 makes 64 bytes, which puts bProgType at 28 + 64 = 92 without padding. */
  CHAR szSwtitle[MAXNAMEL + 4];
  ULONG bProgType;
} SWCNTRL;
typedef SWCNTRL *PSWCNTRL;

HSWITCH APIENTRY WinAddSwitchEntry(PSWCNTRL pswctl);
ULONG APIENTRY WinRemoveSwitchEntry(HSWITCH hsw);
HSWITCH APIENTRY WinQuerySwitchHandle(HWND hwnd, PID pid);
ULONG APIENTRY WinQuerySwitchEntry(HSWITCH hsw, PSWCNTRL pswctl);
ULONG APIENTRY WinSwitchToProgram(HSWITCH hsw);

/* Program categories. */
typedef ULONG PROGCATEGORY;
#define PROG_DEFAULT 0
#define PROG_FULLSCREEN 1
#define PROG_WINDOWABLEVIO 2
#define PROG_PM 3
#define PROG_GROUP 5
#define PROG_VDM 4
/* Equal to PROG_VDM, so a switch cannot have a case for both. */
#define PROG_REAL 4
#define PROG_WINDOWEDVDM 7
#define PROG_31_STDSEAMLESSCOMMON 16
#define PROG_31_ENH 19

/* Zero means visible here, so a zero-filled PROGTYPE asks for a visible program. */
#define SHE_VISIBLE 0x00
#define SHE_INVISIBLE 0x01

typedef struct _PROGTYPE {
  PROGCATEGORY progc;
  ULONG fbVisible;
} PROGTYPE;
typedef PROGTYPE *PPROGTYPE;

typedef struct _PROGDETAILS {
  ULONG Length;
  PROGTYPE progt;
  PSZ pszTitle;
  PSZ pszExecutable;
  PSZ pszParameters;
  PSZ pszStartupDir;
  PSZ pszIcon;
  PSZ pszEnvironment;
  SWP swpInitial;
} PROGDETAILS;
typedef PROGDETAILS *PPROGDETAILS;

/* Options of WinStartApp. */
#define SAF_INSTALLEDCMDLINE 0x0001
#define SAF_STARTCHILDAPP 0x0002
#define SAF_MAXIMIZED 0x0004
#define SAF_MINIMIZED 0x0008
#define SAF_BACKGROUND 0x0010

HAPP APIENTRY WinStartApp(HWND hwndNotify, PPROGDETAILS pDetails, PCSZ pszParams,
                          PVOID Reserved, ULONG fbOptions);

#endif
