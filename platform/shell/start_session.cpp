// DosStartSession: a program started in a session of its own. It starts in
// the caller's current drive and directory. A child session that names a
// termination queue has its end written there.
#include "os2.h"
#include "shell/running_programs.h"
#include "trace/call_trace.h"

APIRET APIENTRY DosStartSession(PSTARTDATA psd, PULONG pidSession, PPID ppid) {
  PLATFORM_LOG_CALL("DosStartSession", psd, pidSession, ppid);
  using namespace platform::shell;
  if (psd == nullptr) return ERROR_INVALID_PARAMETER;
  StartRequest request;
  request.kind = ProgramKind::kSession;
  request.program = psd->PgmName;
  request.parameters = reinterpret_cast<const char*>(psd->PgmInputs);
  request.environment = reinterpret_cast<const char*>(psd->Environment);
  request.presentation = PresentationOf(psd->SessionType);
  request.foreground = psd->FgBg == SSF_FGBG_FORE;
  request.title = TitleOf(psd->PgmTitle, psd->PgmName);
  if (psd->TermQ != nullptr && psd->Related == SSF_RELATED_CHILD)
    request.report.terminationQueue = reinterpret_cast<const char*>(psd->TermQ);
  request.received.session = psd;

  ULONG id = 0;
  StartOutcome outcome = StartProgram(request, id);
  if (outcome.error != NO_ERROR) return outcome.error;
  if (pidSession) *pidSession = id;
  if (ppid) *ppid = outcome.pid;
  return outcome.startedCode;
}
