// The drive table: which drives exist, the current drive, and the current
// directory of each drive, behind one mutex. Also the Control Program
// calls that read and set them.
#include "host/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "host/drives_config.h"
#include "host/paths.h"
#include "os2.h"
#include "trace/call_trace.h"

namespace platform::host {
namespace {

constexpr ULONG kDriveC = 3;

struct DriveTable {
  bool loaded = false;
  DriveRoots roots;
  std::array<std::vector<std::string>, 26> current;  // per drive, below its root
  ULONG currentDrive = kDriveC;
};

// Guards g_table. The functions ending in Locked expect it to be held; it is not recursive, so
// they must not call the public functions, which take it themselves.
std::mutex g_mutex;
DriveTable g_table;

std::vector<std::string> HostWorkingDirectory() {
  char* cwd = getcwd(nullptr, 0);
  // Without a readable working directory the list is empty, which puts drive C at its root.
  if (cwd == nullptr) return {};
  std::vector<std::string> components = SplitHostPath(cwd);
  free(cwd);
  return components;
}

// Starts from a fresh table, so a reload also drops the current drive and directories that
// programs have set.
void LoadLocked() {
  const char* setting = getenv("QUINTREL_DRIVES");
  g_table = DriveTable{};
  g_table.roots = ParseDriveSetting(setting ? setting : "");
  // Drive C's root is the host's root, so the host directory's components serve unchanged as the
  // directory on C.
  g_table.current[kDriveC - 1] = HostWorkingDirectory();
  g_table.loaded = true;
}

DriveTable& TableLocked() {
  if (!g_table.loaded) LoadLocked();
  return g_table;
}

// The range is tested before the index is used: drive 0, which stands for a letter that is none,
// would otherwise wrap around.
bool IsDriveLocked(ULONG drive) {
  return drive >= 1 && drive <= 26 && TableLocked().roots[drive - 1].has_value();
}

// Needs a drive that IsDriveLocked accepts, as the root is dereferenced unchecked. With D at
// /srv/data, the directory a, b gives /srv/data/a/b.
std::string HostPathLocked(ULONG drive, const std::vector<std::string>& directory) {
  std::vector<std::string> full = *TableLocked().roots[drive - 1];
  full.insert(full.end(), directory.begin(), directory.end());
  return JoinHostPath("/", full);
}

// Resolves `path` to a drive and a directory on it; ERROR_INVALID_DRIVE
// when the path names no drive.
APIRET ResolveLocked(std::string_view path, ULONG& drive, std::vector<std::string>& directory) {
  ParsedPath parsed = ParsePath(path);
  drive = parsed.hasDrive ? DriveNumberOfLetter(parsed.driveLetter) : TableLocked().currentDrive;
  if (!IsDriveLocked(drive)) return ERROR_INVALID_DRIVE;
  directory.clear();
  // A relative path starts from the directory of the drive it names, not of the current drive:
  // with D in src, "D:lib" gives src, lib.
  if (!parsed.absolute) directory = TableLocked().current[drive - 1];
  // The list leaves out the drive's own root folder, so ".." stops there: with D at /srv/data,
  // "D:\..\.." is still /srv/data.
  WalkComponents(directory, parsed.components);
  return NO_ERROR;
}

bool IsHostDirectory(const std::string& hostPath) {
  struct stat st;
  return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

APIRET ResolveDrivePath(std::string_view path, std::string& hostPath) {
  std::lock_guard lock(g_mutex);
  ULONG drive = 0;
  std::vector<std::string> directory;
  APIRET rc = ResolveLocked(path, drive, directory);
  if (rc != NO_ERROR) return rc;
  hostPath = HostPathLocked(drive, directory);
  return NO_ERROR;
}

std::string CurrentHostDirectory() {
  std::lock_guard lock(g_mutex);
  ULONG drive = TableLocked().currentDrive;
  // The current drive needs no check: it starts as C, which ParseDriveSetting maps in every case,
  // and DosSetDefaultDisk admits only mapped drives.
  return HostPathLocked(drive, TableLocked().current[drive - 1]);
}

ULONG CurrentDriveNumber() {
  std::lock_guard lock(g_mutex);
  return TableLocked().currentDrive;
}

std::string CurrentDirectoryText() {
  std::lock_guard lock(g_mutex);
  return JoinWithBackslash(TableLocked().current[TableLocked().currentDrive - 1]);
}

void ReloadDrives() {
  std::lock_guard lock(g_mutex);
  LoadLocked();
}

}  // namespace platform::host

using namespace platform::host;

APIRET APIENTRY DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical) {
  PLATFORM_LOG_CALL("DosQueryCurrentDisk", pdisknum, plogical);
  std::lock_guard lock(g_mutex);
  DriveTable& table = TableLocked();
  ULONG map = 0;
  // Bit 0 stands for A, so drives C and D alone give 4 + 8 = 12.
  for (ULONG i = 0; i < 26; ++i)
    if (table.roots[i]) map |= 1u << i;
  if (pdisknum) *pdisknum = table.currentDrive;
  if (plogical) *plogical = map;
  return NO_ERROR;
}

APIRET APIENTRY DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf) {
  PLATFORM_LOG_CALL("DosQueryCurrentDir", disknum, static_cast<void*>(pBuf), pcbBuf ? *pcbBuf : 0);
  if (pcbBuf == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(g_mutex);
  ULONG drive = disknum == 0 ? TableLocked().currentDrive : disknum;
  if (!IsDriveLocked(drive)) return ERROR_INVALID_DRIVE;
  std::string text = JoinWithBackslash(TableLocked().current[drive - 1]);
  // Counts the terminating zero: "src\lib" needs 8 bytes, and the root, an empty text, needs 1.
  ULONG needed = static_cast<ULONG>(text.size() + 1);
  // A null buffer is a way to ask for the size. On success *pcbBuf keeps the caller's value.
  if (pBuf == nullptr || *pcbBuf < needed) {
    *pcbBuf = needed;
    return ERROR_BUFFER_OVERFLOW;
  }
  memcpy(pBuf, text.c_str(), needed);
  return NO_ERROR;
}

APIRET APIENTRY DosSetDefaultDisk(ULONG disknum) {
  PLATFORM_LOG_CALL("DosSetDefaultDisk", disknum);
  std::lock_guard lock(g_mutex);
  if (!IsDriveLocked(disknum)) return ERROR_INVALID_DRIVE;
  TableLocked().currentDrive = disknum;
  return NO_ERROR;
}

APIRET APIENTRY DosSetCurrentDir(PCSZ pszDir) {
  PLATFORM_LOG_CALL("DosSetCurrentDir", pszDir);
  if (pszDir == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(g_mutex);
  ULONG drive = 0;
  std::vector<std::string> directory;
  APIRET rc = ResolveLocked(pszDir, drive, directory);
  if (rc != NO_ERROR) return rc;
  // Tested before anything is stored, so a failed call leaves the old directory in place.
  if (!IsHostDirectory(HostPathLocked(drive, directory))) return ERROR_PATH_NOT_FOUND;
  // Only the directory of the resolved drive changes; "D:\lib" given while C is current leaves C
  // current.
  TableLocked().current[drive - 1] = std::move(directory);
  return NO_ERROR;
}
