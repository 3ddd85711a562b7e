/* Starts a program on the pseudo-terminal that is its standard input, as
 * the benchmark's programs are started: a session of its own with that
 * terminal as its controlling terminal, 80x24. Just before it becomes the
 * program it writes CLOCK_MONOTONIC in nanoseconds to descriptor 3, the
 * moment from which start-up is counted.
 *   ptyexec PROGRAM [ARGS...] */
#include <stdio.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv) {
  if (argc < 2) return 127;
  if (setsid() < 0 || ioctl(0, TIOCSCTTY, 0) != 0) return 127;
  struct winsize size = {.ws_row = 24, .ws_col = 80};
  ioctl(0, TIOCSWINSZ, &size);
  char line[32];
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  int n = snprintf(line, sizeof line, "%lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
  if (write(3, line, (size_t)n) != n) return 127;
  close(3);
  execve(argv[1], argv + 1, environ);
  return 127;
}
