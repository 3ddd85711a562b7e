// Applications started by WinStartApp: each a host process with a
// window-list entry, known from its start until it ends.
#pragma once

#include "os2/base.h"

namespace platform::shell {

// Ends an application that a dry run made up, as if its process had ended
// with `resultCode`. false when there is no such dry-run application.
bool EndDryRunApp(HAPP happ, int resultCode);

// Forgets every dry-run application without posting its end: the handles
// are free again and the window-list entries gone.
void ForgetDryRunApps();

// The error id that WinStartApp sets for an error number of the start.
ERRORID StartAppErrorOf(APIRET error);

}  // namespace platform::shell
