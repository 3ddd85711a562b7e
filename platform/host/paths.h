// Paths as programs write them: an optional drive ("D:"), then components
// separated by '\' or '/'. A path that starts with a separator is absolute
// on its drive; any other is relative to that drive's current directory.
// Pure text work: nothing here looks at the host's files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

struct ParsedPath {
  bool hasDrive = false;
  char driveLetter = 0;  // as written; only meaningful with hasDrive
  bool absolute = false;
  std::vector<std::string> components;  // as written, empty ones dropped
};

// Splits `text`. A second character ':' makes the first one the drive,
// whatever it is: callers decide whether it names a drive.
ParsedPath ParsePath(std::string_view text);

// The drive number (1 = A) of a drive letter, 0 when it is not a letter.
unsigned DriveNumberOfLetter(char letter);

// Walks `directory` (a normalised component list) along `components`:
// "." stays, ".." goes up but never above the root, anything else goes down.
void WalkComponents(std::vector<std::string>& directory,
                    const std::vector<std::string>& components);

// The directory as DosQueryCurrentDir gives it: "" for the root, else the
// components joined with '\'.
std::string JoinWithBackslash(const std::vector<std::string>& directory);

// The host path of `directory` below the host folder `root`.
std::string JoinHostPath(const std::string& root, const std::vector<std::string>& directory);

// A host path (absolute, '/'-separated) as a normalised component list.
std::vector<std::string> SplitHostPath(std::string_view hostPath);

}  // namespace platform::host
