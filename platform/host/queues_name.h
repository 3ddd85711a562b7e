// Queue names, and the claim that makes a name unique among the running
// processes of one user.
#pragma once

#include <optional>
#include <string>

#include "os2/base.h"

namespace platform::host {

// The name in the form used to compare names: ASCII letters upper-cased. No
// value when `name` is not a queue name: it must begin with \QUEUES\ (in any
// case), name something after it, and be short enough to be claimed.
std::optional<std::string> CanonicalQueueName(PCSZ name);

// Sets the scope in which names are claimed (empty: the user's own; at most
// 16 characters are used). Names claimed in one scope do not meet those of
// another; tests that run side by side give each process its own.
void SetQueueClaimScope(const std::string& scope);

enum class ClaimOutcome { kClaimed, kTaken, kFailed };

// Holds a queue name for this process. The name is bound as an abstract
// Unix socket address; the kernel lets only one socket hold an address and
// releases it when the socket is closed, so the claim ends with its owner
// however that ends, killed included.
class NameClaim {
 public:
  NameClaim() = default;
  ~NameClaim();
  NameClaim(NameClaim&& other) noexcept;
  NameClaim& operator=(NameClaim&& other) noexcept;
  NameClaim(const NameClaim&) = delete;
  NameClaim& operator=(const NameClaim&) = delete;

  // `canonicalName` as given by CanonicalQueueName.
  ClaimOutcome Claim(const std::string& canonicalName);

 private:
  void Release();
  int fd_ = -1;
};

}  // namespace platform::host
