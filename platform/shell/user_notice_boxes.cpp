// A program that joins the window list hears what the host could not do
// for it: each notice in a box owned by the desktop, so that the program
// stays usable while the box is up.
#include "shell/user_notice_boxes.h"

#include <string>
#include <vector>

#include "host/user_notices.h"
#include "os2/dialogs.h"
#include "os2/windows.h"
#include "pm/system_post.h"

namespace platform::shell {

void ShowUserNotices(HWND hwnd) {
  std::vector<std::string> notices = host::TakeUserNotices();
  if (notices.empty()) return;
  pm::PostSystemCall(hwnd, [notices = std::move(notices)] {
    for (const std::string& text : notices)
      WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.c_str(), "", 0, MB_ENTER | MB_CUAWARNING);
  });
}

}  // namespace platform::shell
