/* The platform's declarations for programs. A program defines the INCL_
   names of the parts it uses and includes this file; here every part is
   always declared. */
#ifndef OS2_H
#define OS2_H

#include "os2/base.h"
#include "os2/errors.h"
#include "os2/windows.h"
#include "os2/dialogs.h"
#include "os2/shell.h"
#include "os2/winerrors.h"
#include "os2/files.h"
#include "os2/sessions.h"
#include "os2/queues.h"
#include "os2/timing.h"
#include "os2/layouts.h"

#endif
