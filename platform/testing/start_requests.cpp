// Recording of start requests and the test hooks of the start services.
#include "testing/start_requests.h"

#include <mutex>
#include <utility>

#include "host/drives.h"
#include "host/sessions.h"
#include "host/spawn_launch.h"
#include "shell/start_app.h"
#include "testing/start_requests_hooks.h"

namespace platform::testing {
namespace {

std::mutex g_mutex;
std::vector<SessionStartRecord> g_sessions;
std::vector<AppStartRecord> g_apps;
std::optional<APIRET> g_nextSessionResult;
std::optional<ERRORID> g_nextAppError;
bool g_dryRun = false;
PID g_nextDryRunPid = 0x40000000;

std::optional<std::string> Copy(const void* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(static_cast<const char*>(text));
}

std::optional<std::vector<std::string>> CopyBlock(const void* block) {
  if (block == nullptr) return std::nullopt;
  return host::EnvironmentOfBlock(static_cast<const char*>(block));
}

}  // namespace

void RecordSessionStart(const STARTDATA& data) {
  SessionStartRecord record;
  record.data = data;
  record.pgmTitle = Copy(data.PgmTitle);
  record.pgmName = Copy(data.PgmName);
  record.pgmInputs = Copy(data.PgmInputs);
  record.termQ = Copy(data.TermQ);
  record.iconFile = Copy(data.IconFile);
  record.environment = CopyBlock(data.Environment);
  record.currentDrive = host::CurrentDriveNumber();
  record.currentDir = host::CurrentDirectoryText();
  std::lock_guard lock(g_mutex);
  g_sessions.push_back(std::move(record));
}

void RecordAppStart(HWND notify, const PROGDETAILS& details, PCSZ params, PVOID reserved,
                    ULONG options) {
  AppStartRecord record;
  record.details = details;
  record.title = Copy(details.pszTitle);
  record.executable = Copy(details.pszExecutable);
  record.parameters = Copy(details.pszParameters);
  record.startupDir = Copy(details.pszStartupDir);
  record.icon = Copy(details.pszIcon);
  record.environment = CopyBlock(details.pszEnvironment);
  record.params = Copy(params);
  record.reserved = reserved;
  record.options = options;
  record.notify = notify;
  record.currentDrive = host::CurrentDriveNumber();
  record.currentDir = host::CurrentDirectoryText();
  std::lock_guard lock(g_mutex);
  g_apps.push_back(std::move(record));
}

std::optional<APIRET> TakeNextSessionStartResult() {
  std::lock_guard lock(g_mutex);
  return std::exchange(g_nextSessionResult, std::nullopt);
}

std::optional<ERRORID> TakeNextAppStartError() {
  std::lock_guard lock(g_mutex);
  return std::exchange(g_nextAppError, std::nullopt);
}

bool StartDryRun() {
  std::lock_guard lock(g_mutex);
  return g_dryRun;
}

PID NextDryRunPid() {
  std::lock_guard lock(g_mutex);
  return g_nextDryRunPid++;
}

std::vector<SessionStartRecord> SessionStartRequests() {
  std::lock_guard lock(g_mutex);
  return g_sessions;
}

std::optional<SessionStartRecord> LastSessionStartRequest() {
  std::lock_guard lock(g_mutex);
  if (g_sessions.empty()) return std::nullopt;
  return g_sessions.back();
}

std::vector<AppStartRecord> AppStartRequests() {
  std::lock_guard lock(g_mutex);
  return g_apps;
}

std::optional<AppStartRecord> LastAppStartRequest() {
  std::lock_guard lock(g_mutex);
  if (g_apps.empty()) return std::nullopt;
  return g_apps.back();
}

void SetNextSessionStartResult(APIRET code) {
  std::lock_guard lock(g_mutex);
  g_nextSessionResult = code;
}

void SetNextAppStartError(ERRORID error) {
  std::lock_guard lock(g_mutex);
  g_nextAppError = error;
}

void SetStartDryRun(bool on) {
  std::lock_guard lock(g_mutex);
  g_dryRun = on;
}

bool EndDryRunSession(ULONG idSession, int resultCode) {
  return host::EndDryRunSession(idSession, resultCode);
}

bool EndDryRunApp(HAPP happ, int resultCode) { return shell::EndDryRunApp(happ, resultCode); }

void ResetStartRequests() {
  {
    std::lock_guard lock(g_mutex);
    g_sessions.clear();
    g_apps.clear();
    g_nextSessionResult.reset();
    g_nextAppError.reset();
    g_dryRun = false;
  }
  host::ForgetDryRunSessions();
  shell::ForgetDryRunApps();
}

}  // namespace platform::testing
