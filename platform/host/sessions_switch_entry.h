// The window-list entry of a started program, from its start to its end.
#pragma once

#include <sys/types.h>

#include <string>

#include "os2/base.h"

namespace platform::host {

// Adds a visible, jumpable entry for process `pid` in session `idSession`,
// titled with `title` cut to fit the entry (never inside a character).
HSWITCH AddProgramSwitchEntry(pid_t pid, ULONG idSession, const std::string& title);
void RemoveProgramSwitchEntry(HSWITCH hsw);
// Makes the entry the active one of the window list.
void ActivateProgramSwitchEntry(HSWITCH hsw);

// `title` cut to at most `maxBytes` bytes without splitting a UTF-8 sequence.
std::string CutTitle(const std::string& title, size_t maxBytes);

}  // namespace platform::host
