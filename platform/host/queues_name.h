// Queue names, and the claim that makes a name unique on one desktop among
// the running processes of one user.
#pragma once

#include <optional>
#include <string>

#include "os2/base.h"

namespace platform::host {

// The name in the form used to compare names: ASCII letters upper-cased. No
// value when `name` is not a queue name: it must begin with \QUEUES\ (in any
// case), name something after it, and be short enough to be claimed.
std::optional<std::string> CanonicalQueueName(PCSZ name);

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

// kNoDirectory: no private claim directory can be had (Claim's `whyNot`
// says why); kFailed: the claim file could not be made or locked.
enum class ClaimOutcome { kClaimed, kTaken, kNoDirectory, kFailed };

// Holds a queue name for this process: an exclusive lock on a file of the
// user's private claim directory. The lock ends with its descriptor, so the
// claim ends with its owner however that ends, killed included; nobody else
// can make, open or lock the file.
class NameClaim {
 public:
  NameClaim() = default;
  ~NameClaim();
  NameClaim(NameClaim&& other) noexcept;
  NameClaim& operator=(NameClaim&& other) noexcept;
  NameClaim(const NameClaim&) = delete;
  NameClaim& operator=(const NameClaim&) = delete;

  // `canonicalName` as given by CanonicalQueueName.
  ClaimOutcome Claim(const std::string& canonicalName, std::string* whyNot = nullptr);
  // The claim file while the claim is held.
  const std::string& Path() const { return path_; }

 private:
  void Release();
  int fd_ = -1;
  std::string path_;
};

}  // namespace platform::host
