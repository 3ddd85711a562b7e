// Queue names: their canonical form, and their claim as abstract Unix socket
// addresses "quintrel.queue.<user id>.<scope>.<NAME>". Abstract addresses
// live in the kernel only (no file is left behind), are shared by all the
// processes of a network namespace, and are given up when the last
// descriptor of the socket closes. The socket is close-on-exec, so started
// programs never hold a claim of the launcher.
#include "host/queues_name.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <utility>

namespace platform::host {
namespace {

constexpr char kQueuesPrefix[] = "\\QUEUES\\";
constexpr size_t kQueuesPrefixLength = sizeof kQueuesPrefix - 1;
// The address must fit in sun_path after its leading NUL: 15 bytes of
// prefix, a user id of up to 10 digits, the scope and two dots, the name.
constexpr size_t kMaxScopeLength = 16;
constexpr size_t kMaxNameLength = 64;

std::mutex g_scopeMutex;

// Set from static initialisers of other files too: made on first use.
std::string& Scope() {
  static std::string* scope = new std::string;  // lives as long as the process
  return *scope;
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string ClaimAddress(const std::string& canonicalName) {
  std::string scope;
  {
    std::lock_guard lock(g_scopeMutex);
    scope = Scope();
  }
  return "quintrel.queue." + std::to_string(getuid()) + "." + scope + "." + canonicalName;
}

}  // namespace

std::optional<std::string> CanonicalQueueName(PCSZ name) {
  if (name == nullptr) return std::nullopt;
  std::string canonical;
  for (const char* p = name; *p; ++p) canonical += UpperAscii(*p);
  if (canonical.size() <= kQueuesPrefixLength || canonical.size() > kMaxNameLength)
    return std::nullopt;
  if (canonical.compare(0, kQueuesPrefixLength, kQueuesPrefix) != 0) return std::nullopt;
  return canonical;
}

void SetQueueClaimScope(const std::string& scope) {
  std::lock_guard lock(g_scopeMutex);
  Scope() = scope.substr(0, kMaxScopeLength);
}

NameClaim::~NameClaim() { Release(); }

NameClaim::NameClaim(NameClaim&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

NameClaim& NameClaim::operator=(NameClaim&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

ClaimOutcome NameClaim::Claim(const std::string& canonicalName) {
  Release();
  std::string address = ClaimAddress(canonicalName);
  sockaddr_un sun{};
  sun.sun_family = AF_UNIX;
  if (address.size() + 1 > sizeof sun.sun_path) return ClaimOutcome::kFailed;
  std::memcpy(sun.sun_path + 1, address.data(), address.size());  // sun_path[0] = 0: abstract
  auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + address.size());

  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return ClaimOutcome::kFailed;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&sun), length) != 0) {
    int error = errno;
    close(fd);
    return error == EADDRINUSE ? ClaimOutcome::kTaken : ClaimOutcome::kFailed;
  }
  fd_ = fd;
  return ClaimOutcome::kClaimed;
}

void NameClaim::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace platform::host
