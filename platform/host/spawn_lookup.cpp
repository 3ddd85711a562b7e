// Program look-up: paths go through the drives, bare names through PATH.
#include "host/spawn_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/drives.h"
#include "os2/errors.h"

namespace platform::host {
namespace {

// Turns a program text into a host file: FindProgram sends path texts through ResolveDrivePath and
// CheckPath, and bare names through SearchPath, which reads PATH afresh on each call.
constexpr const char* kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

bool IsPathText(const char* text) {
  return strchr(text, '\\') != nullptr || strchr(text, '/') != nullptr ||
         (text[0] != '\0' && text[1] == ':');
}

// Execute permission is not tested here: for a path, a refusal shows only when posix_spawn fails
// with EACCES.
APIRET CheckPath(const std::string& hostPath) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return ERROR_FILE_NOT_FOUND;
  if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
  return NO_ERROR;
}

APIRET SearchPath(const char* name, std::string& hostPath) {
  const char* setting = getenv("PATH");
  // The default serves only an unset PATH; one set but empty gives a single empty folder, which is
  // skipped, so nothing is found.
  std::string_view path = setting ? setting : kDefaultPath;
  bool denied = false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view folder = path.substr(start, end - start);
    // For "/bin", end is 4 and start becomes 5, past the size, which ends the loop.
    start = end + 1;
    if (folder.empty() || folder[0] != '/') continue;
    std::string candidate(folder);
    candidate += '/';
    candidate += name;
    struct stat st;
    if (stat(candidate.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    if (access(candidate.c_str(), X_OK) != 0) {
      // Remembered, not returned: a later folder may hold a runnable file of that name.
      denied = true;
      continue;
    }
    hostPath = std::move(candidate);
    return NO_ERROR;
  }
  return denied ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
}

}  // namespace

APIRET FindProgram(const char* text, std::string& hostPath) {
  if (text == nullptr || text[0] == '\0') return ERROR_FILE_NOT_FOUND;
  if (!IsPathText(text)) return SearchPath(text, hostPath);
  APIRET rc = ResolveDrivePath(text, hostPath);
  if (rc != NO_ERROR) return rc;
  return CheckPath(hostPath);
}

}  // namespace platform::host
