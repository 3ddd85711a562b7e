// Pseudo-terminals: posix_openpt, then grantpt and unlockpt so that the
// program can open its end by name.
#include "host/pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::host {

bool OpenPty(int cols, int rows, PtyPair& pair) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (master < 0) return false;
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    int saved = errno;
    close(master);
    errno = saved;
    return false;
  }
  SetPtySize(master, cols, rows);
  pair.master = master;
  pair.slavePath = name;
  return true;
}

void SetPtySize(int master, int cols, int rows) {
  winsize size = {};
  size.ws_col = static_cast<unsigned short>(cols > 0 ? cols : 1);
  size.ws_row = static_cast<unsigned short>(rows > 0 ? rows : 1);
  ioctl(master, TIOCSWINSZ, &size);
}

}  // namespace platform::host
