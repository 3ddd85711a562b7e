/* The records that programs hand to the platform, held to the 32-bit
   system's layout: the width of every field, and where pointers are 32 bits
   wide also every field's offset and the size of the whole record. A field
   out of order, of the wrong width or missing stops the build. */
#ifndef OS2_LAYOUTS_H
#define OS2_LAYOUTS_H

#include <stddef.h>
#include <stdint.h>

#include "os2/base.h"
#include "os2/queues.h"
#include "os2/sessions.h"
#include "os2/shell.h"
#include "os2/windows.h"

/* Pointers, and so the records, as wide as on the system. */
#define OS2_LAYOUT_32 (UINTPTR_MAX == 0xffffffffu)

/* A field of a fixed width, at its offset in the system's layout. */
#define OS2_FIELD(rec, field, offset, width)                                  \
  static_assert(sizeof(rec::field) == (width), #rec "." #field " is " #width \
                                                    " bytes wide");           \
  static_assert(!OS2_LAYOUT_32 || offsetof(rec, field) == (offset),           \
                #rec "." #field " lies at offset " #offset)

/* A pointer field: 4 bytes at its offset on the system, a host pointer
   elsewhere. */
#define OS2_POINTER(rec, field, offset)                                              \
  static_assert(sizeof(rec::field) == sizeof(void *), #rec "." #field " is a pointer"); \
  OS2_FIELD(rec, field, offset, sizeof(void *))

#define OS2_SIZE(rec, size) \
  static_assert(!OS2_LAYOUT_32 || sizeof(rec) == (size), #rec " is " #size " bytes long")

/* The base types. */
static_assert(sizeof(CHAR) == 1 && sizeof(UCHAR) == 1 && sizeof(BYTE) == 1, "bytes");
static_assert(sizeof(SHORT) == 2 && sizeof(USHORT) == 2, "16-bit words");
static_assert(sizeof(LONG) == 4 && sizeof(ULONG) == 4 && sizeof(BOOL) == 4, "32-bit words");
static_assert(sizeof(LHANDLE) == 4 && sizeof(HWND) == 4 && sizeof(HQUEUE) == 4 &&
                  sizeof(HAPP) == 4 && sizeof(PID) == 4,
              "handles and ids are 32-bit numbers");
static_assert(sizeof(MPARAM) >= sizeof(ULONG) && sizeof(MRESULT) >= sizeof(ULONG),
              "message parameters carry 32 bits");
static_assert(!OS2_LAYOUT_32 || (sizeof(PVOID) == 4 && sizeof(MPARAM) == 4),
              "pointers and message parameters are 32 bits wide");

/* STARTDATA, the start record of DosStartSession: 60 bytes. */
OS2_FIELD(STARTDATA, Length, 0, 2);
OS2_FIELD(STARTDATA, Related, 2, 2);
OS2_FIELD(STARTDATA, FgBg, 4, 2);
OS2_FIELD(STARTDATA, TraceOpt, 6, 2);
OS2_POINTER(STARTDATA, PgmTitle, 8);
OS2_POINTER(STARTDATA, PgmName, 12);
OS2_POINTER(STARTDATA, PgmInputs, 16);
OS2_POINTER(STARTDATA, TermQ, 20);
OS2_POINTER(STARTDATA, Environment, 24);
OS2_FIELD(STARTDATA, InheritOpt, 28, 2);
OS2_FIELD(STARTDATA, SessionType, 30, 2);
OS2_POINTER(STARTDATA, IconFile, 32);
OS2_FIELD(STARTDATA, PgmHandle, 36, 4);
OS2_FIELD(STARTDATA, PgmControl, 40, 2);
OS2_FIELD(STARTDATA, InitXPos, 42, 2);
OS2_FIELD(STARTDATA, InitYPos, 44, 2);
OS2_FIELD(STARTDATA, InitXSize, 46, 2);
OS2_FIELD(STARTDATA, InitYSize, 48, 2);
OS2_FIELD(STARTDATA, Reserved, 50, 2);
OS2_POINTER(STARTDATA, ObjectBuffer, 52);
OS2_FIELD(STARTDATA, ObjectBuffLen, 56, 4);
OS2_SIZE(STARTDATA, 60);

/* PROGTYPE and SWP, parts of PROGDETAILS. */
OS2_FIELD(PROGTYPE, progc, 0, 4);
OS2_FIELD(PROGTYPE, fbVisible, 4, 4);
OS2_SIZE(PROGTYPE, 8);

OS2_FIELD(SWP, fl, 0, 4);
OS2_FIELD(SWP, cy, 4, 4);
OS2_FIELD(SWP, cx, 8, 4);
OS2_FIELD(SWP, y, 12, 4);
OS2_FIELD(SWP, x, 16, 4);
OS2_FIELD(SWP, hwndInsertBehind, 20, 4);
OS2_FIELD(SWP, hwnd, 24, 4);
OS2_FIELD(SWP, ulReserved1, 28, 4);
OS2_FIELD(SWP, ulReserved2, 32, 4);
OS2_SIZE(SWP, 36);

/* PROGDETAILS, the start record of WinStartApp: 72 bytes. */
OS2_FIELD(PROGDETAILS, Length, 0, 4);
OS2_FIELD(PROGDETAILS, progt, 4, 8);
OS2_POINTER(PROGDETAILS, pszTitle, 12);
OS2_POINTER(PROGDETAILS, pszExecutable, 16);
OS2_POINTER(PROGDETAILS, pszParameters, 20);
OS2_POINTER(PROGDETAILS, pszStartupDir, 24);
OS2_POINTER(PROGDETAILS, pszIcon, 28);
OS2_POINTER(PROGDETAILS, pszEnvironment, 32);
OS2_FIELD(PROGDETAILS, swpInitial, 36, 36);
OS2_SIZE(PROGDETAILS, 72);

/* SWCNTRL, a window-list entry: 96 bytes. */
OS2_FIELD(SWCNTRL, hwnd, 0, 4);
OS2_FIELD(SWCNTRL, hwndIcon, 4, 4);
OS2_FIELD(SWCNTRL, hprog, 8, 4);
OS2_FIELD(SWCNTRL, idProcess, 12, 4);
OS2_FIELD(SWCNTRL, idSession, 16, 4);
OS2_FIELD(SWCNTRL, uchVisibility, 20, 4);
OS2_FIELD(SWCNTRL, fbJump, 24, 4);
OS2_FIELD(SWCNTRL, szSwtitle, 28, 64);
OS2_FIELD(SWCNTRL, bProgType, 92, 4);
OS2_SIZE(SWCNTRL, 96);

/* REQUESTDATA, what DosReadQueue tells of an element's writer: 8 bytes. */
OS2_FIELD(REQUESTDATA, pid, 0, 4);
OS2_FIELD(REQUESTDATA, ulData, 4, 4);
OS2_SIZE(REQUESTDATA, 8);

#undef OS2_SIZE
#undef OS2_POINTER
#undef OS2_FIELD
#undef OS2_LAYOUT_32

#endif
