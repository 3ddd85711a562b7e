// WinStartApp: a program started by the shell. It starts in the startup
// directory of its details (the launcher's own drives and directories stay
// as they are); its end is posted to the notify window as
// WM_APPTERMINATENOTIFY when it was started as a child application.
#include "shell/start_app.h"

#include "os2.h"
#include "pm/last_error.h"
#include "shell/running_programs.h"
#include "trace/call_trace.h"

namespace platform::shell {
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

}  // namespace platform::shell

HAPP APIENTRY WinStartApp(HWND hwndNotify, PPROGDETAILS pDetails, PCSZ pszParams, PVOID Reserved,
                          ULONG fbOptions) {
  PLATFORM_LOG_CALL("WinStartApp", hwndNotify, pDetails, pszParams, Reserved, fbOptions);
  using namespace platform::shell;
  if (pDetails == nullptr) {
    platform::pm::SetLastErrorOfCurrentThread(
        MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_PARAMETERS));
    return NULLHANDLE;
  }
  StartRequest request;
  request.kind = ProgramKind::kApp;
  request.program = pDetails->pszExecutable;
  request.parameters = (fbOptions & SAF_INSTALLEDCMDLINE) ? pDetails->pszParameters : pszParams;
  request.environment = pDetails->pszEnvironment;
  request.startupDir = pDetails->pszStartupDir;
  request.presentation = PresentationOf(pDetails->progt.progc);
  request.foreground = pDetails->swpInitial.hwndInsertBehind == HWND_TOP;
  request.title = TitleOf(pDetails->pszTitle, pDetails->pszExecutable);
  if (fbOptions & SAF_STARTCHILDAPP) request.report.notify = hwndNotify;
  request.received = {nullptr, pDetails, hwndNotify, pszParams, Reserved, fbOptions};

  ULONG happ = 0;
  StartOutcome outcome = StartProgram(request, happ);
  if (outcome.error != NO_ERROR) {
    platform::pm::SetLastErrorOfCurrentThread(
        outcome.errorId.value_or(StartAppErrorOf(outcome.error)));
    return NULLHANDLE;
  }
  return happ;
}
