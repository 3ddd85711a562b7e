// Where queue names are claimed: the scope (the desktop the process shows,
// or a scope set for tests) and the user's private claim directory.
#pragma once

#include <optional>
#include <string>

namespace platform::host {

// Sets the scope in which names are claimed in place of the desktop (at
// most 16 characters are used; empty: the desktop again). Names claimed in
// one scope do not meet those of another; tests that run side by side give
// each process its own.
void SetQueueClaimScope(const std::string& scope);

// The identity of the desktop this process shows, as its display gives it
// (WinInitialize hands it down; the host does not know displays). At most
// 16 characters are used; "none" until it is set, and for an empty one.
void SetQueueDesktop(const std::string& desktop);

// The scope names are claimed in now: the one set, else this process's
// desktop (each terminal is a desktop of its own, known by its device
// number: "tty136.3").
std::string QueueClaimScope();

// The directory where this user's claims live, made if need be: the first
// of $XDG_RUNTIME_DIR/quintrel, <temporary folder>/quintrel-<user id> and
// <home>/.quintrel-queues that is a real directory (no link) owned by the
// user with no access for anyone else. None when no such place can be had,
// with the reasons in `*whyNot` (one for each place passed over).
std::optional<std::string> PrivateClaimDirectory(std::string* whyNot = nullptr);

}  // namespace platform::host
