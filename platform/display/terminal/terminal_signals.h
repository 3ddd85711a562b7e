// Signals the terminal cares about: a window resize and a continue after a
// stop, noticed by the input wait through a pipe; a suspend (SIGTSTP), on
// which the terminal is given back before the process stops; and the fatal
// signals, on which the terminal is put back as it was before the process
// dies of the signal.
#pragma once

#include <termios.h>

#include <string_view>

namespace platform::display::terminal {

// Catches SIGWINCH and SIGCONT (one byte written to `wakeFd`), and the
// signals that are not ignored: SIGTSTP and the fatal ones (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT and the faults). Call before the terminal library
// starts, so that it keeps out of them.
//
// On SIGTSTP the armed restore is performed, when the process is its
// terminal's foreground and has not given the terminal back already, and
// the process stops as SIGTSTP's own action would stop it. SIGTTIN and
// SIGTTOU keep their own action: they stop a process that is not the
// terminal's foreground, whose modes are not on the terminal.
void InstallTerminalSignals(int wakeFd);
// Puts the dispositions back as they were before InstallTerminalSignals.
void RemoveTerminalSignals();

// Arms the restore that a fatal signal (or RestoreTerminalNow) performs:
// `reset` written to `ttyFd`, then the modes `saved` set on `modesFd`.
// `reset` is copied; it is cut if longer than a few hundred bytes.
void ArmTerminalRestore(int ttyFd, int modesFd, const termios& saved, std::string_view reset);
// Disarms it once the terminal has been restored the ordinary way.
void DisarmTerminalRestore();
// Performs the armed restore once, in the process that armed it (not in a
// child forked since); safe inside a signal handler. Nothing is written
// while the terminal is given back by a suspend.
void RestoreTerminalNow();

// True once after the process was continued (SIGCONT, or a suspend that
// the system did not carry out, as in an orphaned process group): the
// terminal may have been changed meanwhile and wants every mode again.
bool TakeContinued();
// Says that the terminal is being taken back after a suspend: from now on
// a fatal signal or the next suspend gives it back again.
void NoteTerminalTakenBack();

}  // namespace platform::display::terminal
