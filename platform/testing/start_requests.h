// A start back end for tests, installed in place of the host's: it keeps
// the start requests as the platform received them (the records with copies
// of the texts they point to, what the service made of them, and the drive
// and directory current at the call), can make the next start fail, and in a dry run makes programs
// up instead of starting processes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "os2.h"
#include "shell/start_request.h"

namespace platform::testing {

// What the service made of its record: the request that a back end reads,
// with copies of its texts.
struct NormalisedStart {
  shell::Presentation presentation = shell::Presentation::kDetached;
  bool foreground = false;
  std::string title;
  std::optional<std::string> program, parameters, startupDir;
  std::optional<std::vector<std::string>> environment;
  std::optional<std::string> terminationQueue;
  HWND notify = NULLHANDLE;  // where the end is posted
};

struct SessionStartRecord {
  STARTDATA data;  // as received; its pointers compare by identity
  std::optional<std::string> pgmTitle, pgmName, pgmInputs, termQ, iconFile;
  std::optional<std::vector<std::string>> environment;  // the block's strings
  ULONG currentDrive = 0;                               // 1 = A
  std::string currentDir;                               // as DosQueryCurrentDir gives it
  NormalisedStart normalised;
};

struct AppStartRecord {
  PROGDETAILS details;  // as received
  std::optional<std::string> title, executable, parameters, startupDir, icon;
  std::optional<std::vector<std::string>> environment;
  std::optional<std::string> params;  // the pszParams argument
  const void* reserved = nullptr;
  ULONG options = 0;
  HWND notify = NULLHANDLE;
  ULONG currentDrive = 0;
  std::string currentDir;
  NormalisedStart normalised;
};

// Every request since the last reset, oldest first, and the last one.
std::vector<SessionStartRecord> SessionStartRequests();
std::optional<SessionStartRecord> LastSessionStartRequest();
std::vector<AppStartRecord> AppStartRequests();
std::optional<AppStartRecord> LastAppStartRequest();

// The next DosStartSession returns `code`. A failure code starts nothing;
// ERROR_SMG_START_IN_BACKGROUND starts the program and fills both ids.
void SetNextSessionStartResult(APIRET code);
// The next WinStartApp starts nothing, returns 0 and sets `error` as the
// last error of the calling thread's anchor block.
void SetNextAppStartError(ERRORID error);

// While on, a start that would succeed starts no process: the session or
// application is made up (process ids from 0x40000000 upward, outside the
// host's range), gets its window-list entry, and runs until the test ends
// it with EndDryRunSession or EndDryRunApp, which report its end as a real
// end would.
void SetStartDryRun(bool on);
bool EndDryRunSession(ULONG idSession, int resultCode);
bool EndDryRunApp(HAPP happ, int resultCode);
// The made-up programs that were closed (hung up), oldest first; they run
// on until the test ends them.
std::vector<PID> HungUpDryRunPrograms();

// While on, a dry-run program gets no window-list entry at its start; it
// gets it at ShowDelayedEntries, as a program does whose window comes late.
void SetWindowListEntryDelayed(bool on);
void ShowDelayedEntries();

// Forgets the recorded requests, the pending results, the dry run and the delay, and
// the sessions and applications it made up (without reporting their ends).
void ResetStartRequests();

}  // namespace platform::testing
