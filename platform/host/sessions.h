// Sessions started by DosStartSession: each a host process, known from its
// start until it ends.
#pragma once

#include "os2/base.h"

namespace platform::host {

// Ends a session that a dry run made up, as if its process had ended with
// `resultCode`. false when there is no such dry-run session.
bool EndDryRunSession(ULONG idSession, int resultCode);

// Forgets every dry-run session without reporting an end: their ids are
// free again and their window-list entries gone.
void ForgetDryRunSessions();

}  // namespace platform::host
