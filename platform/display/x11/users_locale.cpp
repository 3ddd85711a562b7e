/*
 * Sets LC_CTYPE on the first call; later or concurrent calls change nothing more.
 */
#include "display/x11/users_locale.h"

#include <clocale>
#include <mutex>

namespace platform::display::x11 {

void UseUsersLocale() {
  static std::once_flag once;
  std::call_once(once, [] { std::setlocale(LC_CTYPE, ""); });
}

}  // namespace platform::display::x11
