// The platform's drive letters: which letters are drives and which host
// folder each stands for, read from the setting QUINTREL_DRIVES.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// Index 0 is drive A. An engaged entry is a drive; its value is the host
// folder of its root as a component list (empty: the host's root).
using DriveRoots = std::array<std::optional<std::vector<std::string>>, 26>;

// Drive C: is always the host's root. `setting` maps further letters:
// entries separated by ';', each a letter (either case), '=', and an
// absolute host folder, as in "D=/srv/data;E=/tmp". Entries that do not
// have this form, and entries for C, are ignored; a later entry for the
// same letter replaces an earlier one.
DriveRoots ParseDriveSetting(std::string_view setting);

}  // namespace platform::host
