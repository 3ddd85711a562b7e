// Queue names, and the claim that makes a name unique on one desktop among
// the running processes of one user (where it is claimed:
// queues_name_place.h).
#pragma once

#include <optional>
#include <string>

#include "os2/base.h"

namespace platform::host {

// The name in the form used to compare names: ASCII letters upper-cased. No
// value when `name` is not a queue name: it must begin with \QUEUES\ (in any
// case), name something after it, and be short enough to be claimed.
std::optional<std::string> CanonicalQueueName(PCSZ name);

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
