// Where queue names are claimed: the scope (the desktop the process
// shows, or a scope set for tests) and the user's private claim directory. A directory is used only
// if it is one (not a link), belongs to the user and gives no access to
// anyone else, so that no other user can make, hold or remove a claim of
// ours; a directory another user made in our place is passed over.
#include "host/queues_name_place.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform::host {
namespace {

constexpr size_t kMaxScopeLength = 16;

// The desktop of a process that was never told its own.
constexpr const char* kNoDesktop = "none";

std::mutex g_scopeMutex;

// Set from static initialisers of other files too: made on first use.
std::string& SetScope() {
  static std::string* scope = new std::string;  // lives as long as the process
  return *scope;
}

std::string& Desktop() {
  static std::string* desktop = new std::string(kNoDesktop);  // lives as long as the process
  return *desktop;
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

void SetQueueDesktop(const std::string& desktop) {
  std::lock_guard lock(g_scopeMutex);
  Desktop() = desktop.empty() ? kNoDesktop : desktop.substr(0, kMaxScopeLength);
}

std::string QueueClaimScope() {
  std::lock_guard lock(g_scopeMutex);
  return SetScope().empty() ? Desktop() : SetScope();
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
