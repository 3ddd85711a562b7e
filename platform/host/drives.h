// The drives of the platform and the current directory of each: the
// programs' idea of "where they are", kept apart from the host process's
// own working directory, which is never changed.
#pragma once

#include <string>
#include <string_view>

#include "os2/base.h"

namespace platform::host {

// The host path for `path` on the drive system (drive and relative parts
// resolved against the current drive and directories). Returns 0, or
// ERROR_INVALID_DRIVE when the path names a drive that is not there.
APIRET ResolveDrivePath(std::string_view path, std::string& hostPath);

// The host path of the current directory of the current drive.
std::string CurrentHostDirectory();

// The current drive (1 = A) and its current directory as DosQueryCurrentDir
// gives it.
ULONG CurrentDriveNumber();
std::string CurrentDirectoryText();

// Reads the drive setting and the host working directory again, as at
// start-up: drive C: current, with the host working directory as its
// current directory; every other drive at its root.
void ReloadDrives();

}  // namespace platform::host
