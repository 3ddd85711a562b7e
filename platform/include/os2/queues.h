/* Queues between processes, and the shared memory of their elements. */
#ifndef OS2_QUEUES_H
#define OS2_QUEUES_H

#include "os2/base.h"

/* Queues are created by name and then written, read and closed through a handle, with REQUESTDATA
   filled in by each read. */
#define QUE_FIFO 0L
#define QUE_LIFO 1L
#define QUE_PRIORITY 2L
#define QUE_NOCONVERT_ADDRESS 0L
/* A bit apart from the orders 0 to 2, so both fit one argument: QUE_LIFO | QUE_CONVERT_ADDRESS is
   5. */
#define QUE_CONVERT_ADDRESS 4L

#define DCWW_WAIT 0
#define DCWW_NOWAIT 1

typedef struct _REQUESTDATA {
  PID pid;
  ULONG ulData;
} REQUESTDATA;
typedef REQUESTDATA *PREQUESTDATA;

APIRET APIENTRY DosCreateQueue(PHQUEUE phq, ULONG priority, PCSZ pszName);
APIRET APIENTRY DosWriteQueue(HQUEUE hq, ULONG request, ULONG cbData, PVOID pbData,
                              ULONG priority);
APIRET APIENTRY DosReadQueue(HQUEUE hq, PREQUESTDATA pRequest, PULONG pcbData, PPVOID ppbuf,
                             ULONG element, BOOL32 wait, PBYTE ppriority, HEV hsem);
APIRET APIENTRY DosCloseQueue(HQUEUE hq);
APIRET APIENTRY DosFreeMem(PVOID pb);

#endif
