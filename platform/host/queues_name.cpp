// Queue names: their canonical form, and their claim as a lock on the file
// "<scope>.<name>" of the user's private claim directory, the name's bytes
// other than letters, digits, '.', '_' and '-' written as %XX. The file is
// removed when the claim ends; one left by a killed owner holds no lock and
// is simply taken over. Its descriptor is close-on-exec, so started programs
// never hold a claim of the launcher.
#include "host/queues_name.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "host/queues_name_place.h"

namespace platform::host {
namespace {

constexpr char kQueuesPrefix[] = "\\QUEUES\\";
constexpr size_t kQueuesPrefixLength = sizeof kQueuesPrefix - 1;
constexpr size_t kMaxNameLength = 64;
// A file replaced between its opening and its lock is opened again; more
// than a few such races in a row means something else is at work.
constexpr int kClaimAttempts = 8;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void AppendEncoded(std::string& out, const std::string& text) {
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
}

bool SameFile(int fd, const std::string& path) {
  struct stat opened, named;
  return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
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

NameClaim::~NameClaim() { Release(); }

NameClaim::NameClaim(NameClaim&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {
  other.path_.clear();
}

NameClaim& NameClaim::operator=(NameClaim&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

ClaimOutcome NameClaim::Claim(const std::string& canonicalName, std::string* whyNot) {
  Release();
  std::optional<std::string> directory = PrivateClaimDirectory(whyNot);
  if (!directory) return ClaimOutcome::kNoDirectory;
  std::string path = *directory + "/";
  AppendEncoded(path, QueueClaimScope());
  path += '.';
  AppendEncoded(path, canonicalName);

  for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return ClaimOutcome::kFailed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      close(fd);
      return error == EWOULDBLOCK ? ClaimOutcome::kTaken : ClaimOutcome::kFailed;
    }
    // The owner before us may have removed the file between our opening
    // and our lock: the lock then holds a file that no longer has the name.
    if (SameFile(fd, path)) {
      fd_ = fd;
      path_ = path;
      return ClaimOutcome::kClaimed;
    }
    close(fd);
  }
  return ClaimOutcome::kFailed;
}

void NameClaim::Release() {
  // Removed while still locked, so that nobody takes the old file over.
  if (fd_ >= 0) {
    unlink(path_.c_str());
    close(fd_);
  }
  fd_ = -1;
  path_.clear();
}

}  // namespace platform::host
