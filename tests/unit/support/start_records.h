// The start records the tests fill: a DosStartSession record and a
// WinStartApp program's details, zeroed and with the few fields set that
// every start needs.
#pragma once

#include <os2.h>

namespace start_records {

// A child session in an OS/2 window, in the background, inheriting the
// launcher's environment unless `environment` (a block) is given.
STARTDATA ChildSession(const char* program, const char* environment = nullptr);

// A visible program in an OS/2 window, placed at the bottom (not in the
// foreground), with the environment block `environment` or none.
PROGDETAILS Details(const char* program, const char* environment = nullptr);

}  // namespace start_records
