// The notices for the user, in one list guarded by a mutex.
#include "host/user_notices.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform::host {
namespace {

struct Notices {
  std::mutex mutex;
  std::vector<std::string> texts;
};

Notices& TheNotices() {
  static Notices* notices = new Notices;  // lives as long as the process
  return *notices;
}

}  // namespace

void AddUserNotice(const std::string& text) {
  Notices& notices = TheNotices();
  std::lock_guard lock(notices.mutex);
  if (std::find(notices.texts.begin(), notices.texts.end(), text) == notices.texts.end())
    notices.texts.push_back(text);
}

std::vector<std::string> TakeUserNotices() {
  Notices& notices = TheNotices();
  std::lock_guard lock(notices.mutex);
  return std::exchange(notices.texts, {});
}

}  // namespace platform::host
