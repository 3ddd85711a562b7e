/* Waiting. */
#ifndef OS2_TIMING_H
#define OS2_TIMING_H

#include "os2/base.h"

/* Declares one call, whose wait is a 32-bit unsigned count. */
APIRET APIENTRY DosSleep(ULONG msec);

#endif
