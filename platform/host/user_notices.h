// What the host could not do as it should, and the user is to hear of: a
// notice is kept until the desktop takes it to show it. Safe from any
// thread.
#pragma once

#include <string>
#include <vector>

namespace platform::host {

// Keeps `text` for the user; the same text is kept once.
void AddUserNotice(const std::string& text);

// The notices kept so far, oldest first; they are no longer kept.
std::vector<std::string> TakeUserNotices();

}  // namespace platform::host
