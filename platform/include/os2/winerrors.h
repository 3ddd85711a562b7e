/* Error ids of the Presentation Manager: a severity in the high half and an
   error code in the low half. */
#ifndef OS2_WINERRORS_H
#define OS2_WINERRORS_H

#include "os2/base.h"

#define SEVERITY_NOERROR 0x0000
#define SEVERITY_WARNING 0x0004
#define SEVERITY_ERROR 0x0008
#define SEVERITY_SEVERE 0x000c
#define SEVERITY_UNRECOVERABLE 0x0010

#define ERRORIDERROR(errid) (LOUSHORT(errid))
#define ERRORIDSEV(errid) (HIUSHORT(errid))
#define MAKEERRORID(sev, error) ((ERRORID)(((ULONG)(error)) | ((ULONG)(sev) << 16)))

#define PMERR_INVALID_HWND 0x1001
#define PMERR_INVALID_HMQ 0x1002
#define PMERR_PARAMETER_OUT_OF_RANGE 0x1003
#define PMERR_INVALID_PARAMETERS 0x1208

/* Failures of WinStartApp. */
#define PMERR_INVALID_APPL 0x1530
#define PMERR_PROGRAM_NOT_FOUND 0x1540
#define PMERR_STARTUPDIR_NOT_FOUND 0x1541
#define PMERR_PROGRAM_ACCESS_DENIED 0x1542
#define PMERR_START_FAILED 0x1543

ERRORID APIENTRY WinGetLastError(HAB hab);

#endif
