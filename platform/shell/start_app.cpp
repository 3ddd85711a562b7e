// WinStartApp and the table of running applications. The program starts
// in the startup directory of its details (the launcher's own drives and
// directories stay as they are); its end is posted to the notify window
// as WM_APPTERMINATENOTIFY when it was started as a child application.
#include "shell/start_app.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/drives.h"
#include "host/reaper.h"
#include "host/sessions_ids.h"
#include "host/sessions_switch_entry.h"
#include "host/spawn_launch.h"
#include "os2.h"
#include "pm/last_error.h"
#include "pm/system_post.h"
#include "testing/call_log.h"
#include "testing/start_requests_hooks.h"

namespace platform::shell {
namespace {

struct App {
  PID pid = 0;
  PROGCATEGORY category = PROG_DEFAULT;
  HSWITCH hsw = NULLHANDLE;
  bool notifyEnd = false;
  HWND notify = NULLHANDLE;
  bool dryRun = false;
};

std::mutex g_mutex;
std::map<HAPP, App> g_apps;
host::SmallIdPool g_handles;

void EndApp(HAPP happ, int resultCode) {
  App app;
  {
    std::lock_guard lock(g_mutex);
    auto it = g_apps.find(happ);
    if (it == g_apps.end()) return;
    app = it->second;
    g_apps.erase(it);
    g_handles.Give(happ);
  }
  // The entry goes last: once it is gone, the end has been posted.
  if (app.notifyEnd)
    pm::PostSystemMsg(app.notify, WM_APPTERMINATENOTIFY, MPFROMLONG(happ),
                      MPFROMLONG(static_cast<LONG>(resultCode)));
  host::RemoveProgramSwitchEntry(app.hsw);
}

// The host directory to start in: the startup directory on the drives, or
// the current directory of the current drive when there is none.
APIRET StartupDirectory(PCSZ text, std::string& hostPath) {
  if (text == nullptr || text[0] == '\0') {
    hostPath = host::CurrentHostDirectory();
    return NO_ERROR;
  }
  if (host::ResolveDrivePath(text, hostPath) != NO_ERROR) return ERROR_PATH_NOT_FOUND;
  return NO_ERROR;
}

std::string TitleOf(const PROGDETAILS& details) {
  if (details.pszTitle != nullptr && details.pszTitle[0] != '\0') return details.pszTitle;
  return details.pszExecutable != nullptr ? details.pszExecutable : "";
}

APIRET StartApp(HWND notify, const PROGDETAILS& details, PCSZ params, ULONG options, HAPP& happ) {
  bool dryRun = testing::StartDryRun();
  PID pid = 0;
  if (dryRun) {
    pid = testing::NextDryRunPid();
  } else {
    host::LaunchRequest request;
    request.program = details.pszExecutable;
    request.parameters = (options & SAF_INSTALLEDCMDLINE) ? details.pszParameters : params;
    request.environment = details.pszEnvironment;
    APIRET rc = StartupDirectory(details.pszStartupDir, request.directory);
    if (rc != NO_ERROR) return rc;
    host::SpawnResult spawned = host::LaunchProgram(request);
    if (spawned.error != NO_ERROR) return spawned.error;
    pid = static_cast<PID>(spawned.pid);
  }
  App app;
  app.pid = pid;
  app.category = details.progt.progc;
  app.notifyEnd = (options & SAF_STARTCHILDAPP) != 0;
  app.notify = notify;
  app.dryRun = dryRun;
  {
    std::lock_guard lock(g_mutex);
    happ = g_handles.Take();
    g_apps[happ] = app;
  }
  HSWITCH hsw = host::AddProgramSwitchEntry(static_cast<pid_t>(pid), happ, TitleOf(details));
  {
    std::lock_guard lock(g_mutex);
    auto it = g_apps.find(happ);
    if (it != g_apps.end()) it->second.hsw = hsw;
  }
  if (details.swpInitial.hwndInsertBehind == HWND_TOP) host::ActivateProgramSwitchEntry(hsw);
  if (!dryRun) {
    HAPP watched = happ;
    host::WatchChild(static_cast<pid_t>(pid), [watched](int code) { EndApp(watched, code); });
  }
  return NO_ERROR;
}

}  // namespace

ERRORID StartAppErrorOf(APIRET error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return MAKEERRORID(SEVERITY_ERROR, PMERR_PROGRAM_NOT_FOUND);
    case ERROR_PATH_NOT_FOUND:
      return MAKEERRORID(SEVERITY_ERROR, PMERR_STARTUPDIR_NOT_FOUND);
    case ERROR_INVALID_PARAMETER:
      return MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_PARAMETERS);
    case ERROR_BAD_EXE_FORMAT:
      return MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_APPL);
    case ERROR_ACCESS_DENIED:
      return MAKEERRORID(SEVERITY_ERROR, PMERR_PROGRAM_ACCESS_DENIED);
    default:
      return MAKEERRORID(SEVERITY_ERROR, PMERR_START_FAILED);
  }
}

bool EndDryRunApp(HAPP happ, int resultCode) {
  {
    std::lock_guard lock(g_mutex);
    auto it = g_apps.find(happ);
    if (it == g_apps.end() || !it->second.dryRun) return false;
  }
  EndApp(happ, resultCode);
  return true;
}

void ForgetDryRunApps() {
  std::vector<HSWITCH> entries;
  {
    std::lock_guard lock(g_mutex);
    for (auto it = g_apps.begin(); it != g_apps.end();) {
      if (!it->second.dryRun) {
        ++it;
        continue;
      }
      entries.push_back(it->second.hsw);
      g_handles.Give(it->first);
      it = g_apps.erase(it);
    }
  }
  for (HSWITCH hsw : entries) host::RemoveProgramSwitchEntry(hsw);
}

}  // namespace platform::shell

HAPP APIENTRY WinStartApp(HWND hwndNotify, PPROGDETAILS pDetails, PCSZ pszParams, PVOID Reserved,
                          ULONG fbOptions) {
  PLATFORM_LOG_CALL("WinStartApp", hwndNotify, pDetails, pszParams, Reserved, fbOptions);
  using namespace platform;
  if (pDetails == nullptr) {
    pm::SetLastErrorOfCurrentThread(MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_PARAMETERS));
    return NULLHANDLE;
  }
  testing::RecordAppStart(hwndNotify, *pDetails, pszParams, Reserved, fbOptions);
  if (std::optional<ERRORID> forced = testing::TakeNextAppStartError()) {
    pm::SetLastErrorOfCurrentThread(*forced);
    return NULLHANDLE;
  }
  HAPP happ = NULLHANDLE;
  APIRET rc = shell::StartApp(hwndNotify, *pDetails, pszParams, fbOptions, happ);
  if (rc != NO_ERROR) {
    pm::SetLastErrorOfCurrentThread(shell::StartAppErrorOf(rc));
    return NULLHANDLE;
  }
  return happ;
}
