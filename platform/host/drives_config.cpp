// Reading the drive map setting.
#include "host/drives_config.h"

#include "host/paths.h"

namespace platform::host {
namespace {

constexpr unsigned kDriveC = 3;

void ApplyEntry(DriveRoots& roots, std::string_view entry) {
  // The length test comes first because it guards the two index reads. The shortest valid entry,
  // "D=/", makes D another name for the host's root.
  if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') return;
  unsigned drive = DriveNumberOfLetter(entry[0]);
  if (drive == 0 || drive == kDriveC) return;
  roots[drive - 1] = SplitHostPath(entry.substr(2));
}

}  // namespace

DriveRoots ParseDriveSetting(std::string_view setting) {
  DriveRoots roots;
  roots[kDriveC - 1] = std::vector<std::string>{};
  size_t start = 0;
  while (start <= setting.size()) {
    size_t end = setting.find(';', start);
    if (end == std::string_view::npos) end = setting.size();
    ApplyEntry(roots, setting.substr(start, end - start));
    // The last entry ends at setting.size(), so this moves `start` one past it and ends the loop.
    start = end + 1;
  }
  return roots;
}

}  // namespace platform::host
