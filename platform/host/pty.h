// Pseudo-terminals for text sessions: the pair opened, its size set.
#pragma once

#include <string>

namespace platform::host {

struct PtyPair {
  int master = -1;        // non-blocking, closed on exec; the caller closes it
  std::string slavePath;  // the program's end, opened by the program itself
};

// Opens a pty pair whose window size is `cols` x `rows`. false (and errno
// set) when the system has none to give.
bool OpenPty(int cols, int rows, PtyPair& pair);

// Sets the window size of the pty behind `master`; the programs on it get
// SIGWINCH from the system when it changes.
void SetPtySize(int master, int cols, int rows);

}  // namespace platform::host
