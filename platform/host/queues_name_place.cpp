// Where queue names are claimed: the scope (a desktop, or a scope set for
// tests) and the user's private claim directory. A directory is used only
// if it is one (not a link), belongs to the user and gives no access to
// anyone else, so that no other user can make, hold or remove a claim of
// ours; a directory another user made in our place is passed over.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "host/queues_name.h"

namespace platform::host {
namespace {

constexpr size_t kMaxScopeLength = 16;

std::mutex g_scopeMutex;

// Set from static initialisers of other files too: made on first use.
std::string& SetScope() {
  static std::string* scope = new std::string;  // lives as long as the process
  return *scope;
}

std::string DeviceName(dev_t device) {
  return "tty" + std::to_string(major(device)) + "." + std::to_string(minor(device));
}

// The terminal the terminal display draws on, by the same choice.
std::string DesktopOfProcess() {
  struct stat st;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && fstat(STDOUT_FILENO, &st) == 0)
    return DeviceName(st.st_rdev);
  int fd = open("/dev/tty", O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return "none";
  std::string name = fstat(fd, &st) == 0 ? DeviceName(st.st_rdev) : "none";
  close(fd);
  return name;
}

// Empty when `path` is a private directory of the user; else why not.
std::string WhyNotPrivate(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return path + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return path + " is not a folder";
  if (st.st_uid != geteuid()) return path + " belongs to another user";
  if ((st.st_mode & 077) != 0) return path + " is open to other users";
  return {};
}

// `path`, made 0700 if it is not there, if it is private: empty, else why
// it cannot be used.
std::string UsePrivateDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return path + " cannot be made: " + std::strerror(errno);
  return WhyNotPrivate(path);
}

std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::string HomeDirectory() {
  std::string home = AbsoluteVariable("HOME");
  if (!home.empty()) return home;
  passwd* entry = getpwuid(geteuid());
  return entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/' ? entry->pw_dir
                                                                                 : std::string();
}

}  // namespace

void SetQueueClaimScope(const std::string& scope) {
  std::lock_guard lock(g_scopeMutex);
  SetScope() = scope.substr(0, kMaxScopeLength);
}

std::string QueueClaimScope() {
  {
    std::lock_guard lock(g_scopeMutex);
    if (!SetScope().empty()) return SetScope();
  }
  static const std::string desktop = DesktopOfProcess();  // it never changes
  return desktop;
}

std::optional<std::string> PrivateClaimDirectory(std::string* whyNot) {
  std::vector<std::string> candidates, reasons;
  std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR");
  if (runtime.empty())
    reasons.push_back("XDG_RUNTIME_DIR names no folder");
  else if (std::string why = WhyNotPrivate(runtime); !why.empty())
    reasons.push_back(why);
  else
    candidates.push_back(runtime + "/quintrel");
  std::string temporary = AbsoluteVariable("TMPDIR");
  if (temporary.empty()) temporary = "/tmp";
  candidates.push_back(temporary + "/quintrel-" + std::to_string(geteuid()));
  std::string home = HomeDirectory();
  if (home.empty())
    reasons.push_back("the user has no home folder");
  else
    candidates.push_back(home + "/.quintrel-queues");
  for (const std::string& path : candidates) {
    std::string why = UsePrivateDirectory(path);
    if (why.empty()) return path;
    reasons.push_back(why);
  }
  if (whyNot != nullptr) {
    whyNot->clear();
    for (const std::string& reason : reasons) *whyNot += (whyNot->empty() ? "" : "; ") + reason;
  }
  return std::nullopt;
}

}  // namespace platform::host
