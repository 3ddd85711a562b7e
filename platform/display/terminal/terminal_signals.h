// Signals the terminal cares about: a window resize, noticed by the input
// wait through a pipe, and the fatal signals, on which the terminal is put
// back as it was before the process dies of the signal.
#pragma once

#include <termios.h>

#include <string_view>

namespace platform::terminal {

// Catches SIGWINCH (one byte written to `resizeFd`) and the fatal signals
// that are not ignored: SIGTERM, SIGHUP, SIGINT, SIGQUIT and the faults.
// Call before the terminal library starts, so that it keeps out of them.
void InstallTerminalSignals(int resizeFd);
// Puts the dispositions back as they were before InstallTerminalSignals.
void RemoveTerminalSignals();

// Arms the restore that a fatal signal (or RestoreTerminalNow) performs:
// `reset` written to `ttyFd`, then the modes `saved` set on `modesFd`.
// `reset` is copied; it is cut if longer than a few hundred bytes.
void ArmTerminalRestore(int ttyFd, int modesFd, const termios& saved, std::string_view reset);
// Disarms it once the terminal has been restored the ordinary way.
void DisarmTerminalRestore();
// Performs the armed restore once, in the process that armed it (not in a
// child forked since); safe inside a signal handler.
void RestoreTerminalNow();

}  // namespace platform::terminal
