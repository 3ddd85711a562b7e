// DosStartSession: a program started in a session of its own. It starts in
// the caller's current drive and directory. A child session that names a
// termination queue has its end written there.
#include <string>

#include "os2.h"
#include "shell/running_programs.h"
#include "trace/call_trace.h"

namespace {

std::string TitleOf(const STARTDATA& data) {
  if (data.PgmTitle != nullptr && data.PgmTitle[0] != '\0') return data.PgmTitle;
  return data.PgmName != nullptr ? data.PgmName : "";
}

}  // namespace

APIRET APIENTRY DosStartSession(PSTARTDATA psd, PULONG pidSession, PPID ppid) {
  PLATFORM_LOG_CALL("DosStartSession", psd, pidSession, ppid);
  using namespace platform::shell;
  if (psd == nullptr) return ERROR_INVALID_PARAMETER;
  StartRequest request;
  request.session = psd;
  request.program = psd->PgmName;
  request.parameters = reinterpret_cast<const char*>(psd->PgmInputs);
  request.environment = reinterpret_cast<const char*>(psd->Environment);

  ProgramStart start;
  start.kind = ProgramKind::kSession;
  start.title = TitleOf(*psd);
  if (psd->TermQ != nullptr && psd->Related == SSF_RELATED_CHILD)
    start.report.terminationQueue = reinterpret_cast<const char*>(psd->TermQ);
  start.activate = psd->FgBg == SSF_FGBG_FORE;

  ULONG id = 0;
  StartOutcome outcome = StartProgram(request, start, id);
  if (outcome.error != NO_ERROR) return outcome.error;
  if (pidSession) *pidSession = id;
  if (ppid) *ppid = outcome.pid;
  return outcome.startedCode;
}
