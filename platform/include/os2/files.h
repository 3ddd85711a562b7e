/* The current drive and the current directory of each drive. */
#ifndef OS2_FILES_H
#define OS2_FILES_H

#include "os2/base.h"

#define CCHMAXPATH 260

APIRET APIENTRY DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical);
APIRET APIENTRY DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf);
APIRET APIENTRY DosSetDefaultDisk(ULONG disknum);
APIRET APIENTRY DosSetCurrentDir(PCSZ pszDir);

#endif
