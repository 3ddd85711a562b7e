// A child process that leads a session of its own on a new pseudo-terminal
// (its controlling terminal, standard input and output) and runs a
// function of the test there, as the terminal display runs on the user's
// terminal; the parent reads what the terminal got until the child's side
// is closed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct PtySessionChild {
  int cols = 80;
  int rows = 24;
  // The child is ended by SIGALRM after this long, so that a hung display
  // cannot hold the test up (0: never).
  unsigned limitSeconds = 10;
};

// Runs `body` in the child, which exits with the status `body` returns
// (100 and 101: the child could not take the terminal). Every piece of
// output goes to `received` in order. Returns the child's status as
// waitpid gives it, or -1 when there was no pseudo-terminal or no child.
int RunInPtySession(const PtySessionChild& child, const std::function<int()>& body,
                    const std::function<void(const char*, size_t)>& received);

// The same, with all the terminal got kept in `output`.
int RunInPtySession(const PtySessionChild& child, const std::function<int()>& body,
                    std::string& output);
