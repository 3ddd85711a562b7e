// The start services' side of the start-request hooks.
#pragma once

#include <optional>

#include "os2.h"

namespace platform::testing {

void RecordSessionStart(const STARTDATA& data);
void RecordAppStart(HWND notify, const PROGDETAILS& details, PCSZ params, PVOID reserved,
                    ULONG options);
std::optional<APIRET> TakeNextSessionStartResult();
std::optional<ERRORID> TakeNextAppStartError();
bool StartDryRun();
// A made-up process id for a dry-run start.
PID NextDryRunPid();

}  // namespace platform::testing
