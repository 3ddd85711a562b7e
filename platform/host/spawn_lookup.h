// Finding the host file of a program text.
#pragma once

#include <string>

#include "os2/base.h"

namespace platform::host {

// A text with a separator ('\' or '/') or a drive ("D:") is a path on the
// drive system; a bare name is looked up in the absolute folders of the
// PATH setting, in order (relative and empty entries are skipped). Returns
// 0 with the host path; ERROR_FILE_NOT_FOUND for an empty text or nothing
// found; ERROR_INVALID_DRIVE for a drive that is not there;
// ERROR_ACCESS_DENIED for a directory given as the program, or a name
// found only as files that may not be run.
APIRET FindProgram(const char* text, std::string& hostPath);

}  // namespace platform::host
