// DosStartSession and the table of running sessions. A session lives from
// its start until the reaper reports the end of its process; then it is
// forgotten, its window-list entry goes, and a child session that named a
// termination queue has its end written there.
#include "host/sessions.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/drives.h"
#include "host/reaper.h"
#include "host/sessions_ids.h"
#include "host/sessions_switch_entry.h"
#include "host/spawn_launch.h"
#include "host/termination_queue.h"
#include "os2.h"
#include "testing/call_log.h"
#include "testing/start_requests_hooks.h"

namespace platform::host {
namespace {

struct Session {
  PID pid = 0;
  USHORT sessionType = 0;
  USHORT related = 0;
  USHORT fgBg = 0;
  HSWITCH hsw = NULLHANDLE;
  bool hasTermQ = false;
  std::string termQ;
  bool dryRun = false;
};

std::mutex g_mutex;
std::map<ULONG, Session> g_sessions;
SmallIdPool g_ids;

std::string TitleOf(const STARTDATA& data) {
  if (data.PgmTitle != nullptr && data.PgmTitle[0] != '\0') return data.PgmTitle;
  return data.PgmName != nullptr ? data.PgmName : "";
}

Session SessionOf(const STARTDATA& data, PID pid, bool dryRun) {
  Session session;
  session.pid = pid;
  session.sessionType = data.SessionType;
  session.related = data.Related;
  session.fgBg = data.FgBg;
  session.hasTermQ = data.TermQ != nullptr;
  if (session.hasTermQ) session.termQ = reinterpret_cast<const char*>(data.TermQ);
  session.dryRun = dryRun;
  return session;
}

void EndSession(ULONG id, int resultCode) {
  Session session;
  {
    std::lock_guard lock(g_mutex);
    auto it = g_sessions.find(id);
    if (it == g_sessions.end()) return;
    session = std::move(it->second);
    g_sessions.erase(it);
    g_ids.Give(id);
  }
  // The entry goes last: once it is gone, the end has been reported.
  if (session.hasTermQ && session.related == SSF_RELATED_CHILD)
    WriteTerminationElement(session.termQ, static_cast<USHORT>(id),
                            static_cast<USHORT>(resultCode));
  RemoveProgramSwitchEntry(session.hsw);
}

// Starts the process (or makes one up in a dry run) and enters the session.
APIRET StartSession(const STARTDATA& data, ULONG& id, PID& pid) {
  bool dryRun = testing::StartDryRun();
  if (dryRun) {
    pid = testing::NextDryRunPid();
  } else {
    LaunchRequest request;
    request.program = data.PgmName;
    request.parameters = reinterpret_cast<const char*>(data.PgmInputs);
    request.environment = reinterpret_cast<const char*>(data.Environment);
    request.directory = CurrentHostDirectory();
    SpawnResult spawned = LaunchProgram(request);
    if (spawned.error != NO_ERROR) return spawned.error;
    pid = static_cast<PID>(spawned.pid);
  }
  {
    std::lock_guard lock(g_mutex);
    id = g_ids.Take();
    g_sessions[id] = SessionOf(data, pid, dryRun);
  }
  // The entry exists before the end can be reported, so the end always
  // finds it to remove.
  HSWITCH hsw = AddProgramSwitchEntry(static_cast<pid_t>(pid), id, TitleOf(data));
  {
    std::lock_guard lock(g_mutex);
    auto it = g_sessions.find(id);
    if (it != g_sessions.end()) it->second.hsw = hsw;
  }
  if (data.FgBg == SSF_FGBG_FORE) ActivateProgramSwitchEntry(hsw);
  if (!dryRun) {
    ULONG watched = id;
    WatchChild(static_cast<pid_t>(pid), [watched](int code) { EndSession(watched, code); });
  }
  return NO_ERROR;
}

}  // namespace

bool EndDryRunSession(ULONG idSession, int resultCode) {
  {
    std::lock_guard lock(g_mutex);
    auto it = g_sessions.find(idSession);
    if (it == g_sessions.end() || !it->second.dryRun) return false;
  }
  EndSession(idSession, resultCode);
  return true;
}

void ForgetDryRunSessions() {
  std::vector<HSWITCH> entries;
  {
    std::lock_guard lock(g_mutex);
    for (auto it = g_sessions.begin(); it != g_sessions.end();) {
      if (!it->second.dryRun) {
        ++it;
        continue;
      }
      entries.push_back(it->second.hsw);
      g_ids.Give(it->first);
      it = g_sessions.erase(it);
    }
  }
  for (HSWITCH hsw : entries) RemoveProgramSwitchEntry(hsw);
}

}  // namespace platform::host

APIRET APIENTRY DosStartSession(PSTARTDATA psd, PULONG pidSession, PPID ppid) {
  PLATFORM_LOG_CALL("DosStartSession", psd, pidSession, ppid);
  if (psd == nullptr) return ERROR_INVALID_PARAMETER;
  platform::testing::RecordSessionStart(*psd);
  std::optional<APIRET> forced = platform::testing::TakeNextSessionStartResult();
  if (forced && *forced != NO_ERROR && *forced != ERROR_SMG_START_IN_BACKGROUND) return *forced;
  ULONG id = 0;
  PID pid = 0;
  APIRET rc = platform::host::StartSession(*psd, id, pid);
  if (rc != NO_ERROR) return rc;
  if (pidSession) *pidSession = id;
  if (ppid) *ppid = pid;
  return forced.value_or(NO_ERROR);
}
