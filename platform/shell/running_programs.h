// The table of running programs, shared by DosStartSession and WinStartApp:
// each started program from its start until its end, with its id (a
// session id or an application handle, each kind from a pool of its own),
// its window-list entry, and how its end is made known.
#pragma once

#include <optional>
#include <string>

#include "shell/starter.h"

namespace platform::shell {

// Has the installed back end start the program and enters it in the table
// with the request's title, foreground wish and end report.
// Gives the back end's outcome; `id` is set when a program was started.
StartOutcome StartProgram(const StartRequest& request, ULONG& id);

// Ends a program as if it had ended with `resultCode`: reports the end,
// then removes its window-list entry and frees its id. false when no such
// program runs.
bool EndProgram(ProgramKind kind, ULONG id, int resultCode);
// The process of a running program.
std::optional<PID> ProcessOfProgram(ProgramKind kind, ULONG id);
// For a program whose back end delayed its entry: adds the entry now.
bool ShowProgramEntry(PID pid);
// Closes the program whose window-list entry is `hsw` (the window list's
// Close) through the back end that started it; false when no started
// program has that entry.
bool CloseProgramOfEntry(HSWITCH hsw);
// Takes the program of process `pid` out of the table without reporting
// an end; its id is free again and its entry gone.
bool ForgetProgram(PID pid);

}  // namespace platform::shell
