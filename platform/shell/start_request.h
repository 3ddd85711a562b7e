// One start request as the start services hand it to the back end: what to
// run, how it is shown, and where its end goes. DosStartSession and
// WinStartApp each decode their own record into it; a back end reads only
// this.
#pragma once

#include <optional>
#include <string>

#include "os2.h"

namespace platform::shell {

// How a started program is shown.
enum class Presentation {
  kDetached,    // no window: a process on the null device
  kWindow,      // a text session in a window of the desktop
  kFullScreen,  // a text session on the whole screen
};

// Which service started a program: each numbers its programs from a pool
// of its own (session ids, application handles).
enum class ProgramKind { kSession, kApp };

// Where the end of a program goes.
struct EndReport {
  // A termination element for the queue of this name (a child session).
  std::optional<std::string> terminationQueue;
  // WM_APPTERMINATENOTIFY to this window (a child application).
  HWND notify = NULLHANDLE;
};

// The records as the service received them, for a back end that keeps the
// requests it gets (the tests'). The host's back end never reads them.
struct ReceivedRecords {
  const STARTDATA* session = nullptr;    // DosStartSession's
  const PROGDETAILS* details = nullptr;  // WinStartApp's, and its other arguments:
  HWND notify = NULLHANDLE;
  PCSZ params = nullptr;
  PVOID reserved = nullptr;
  ULONG options = 0;
};

struct StartRequest {
  ProgramKind kind = ProgramKind::kSession;

  // What to run; the texts are the caller's, valid during the start.
  const char* program = nullptr;
  const char* parameters = nullptr;   // or null
  const char* environment = nullptr;  // an environment block, or null
  // A directory on the drives; null or empty: the current one.
  const char* startupDir = nullptr;

  Presentation presentation = Presentation::kDetached;
  bool foreground = false;  // it asks to be the active program
  std::string title;        // of its window-list entry

  EndReport report;
  ReceivedRecords received;
};

// The presentation of a DosStartSession session type or a WinStartApp
// program category (the two share their numbers): the OS/2 and DOS text
// types run in a window or full screen, every other one detached.
Presentation PresentationOf(ULONG typeOrCategory);

// The title the record gives, or the program text when it gives none.
std::string TitleOf(const char* title, const char* program);

}  // namespace platform::shell
