/* A program to be started by the benchmark. It appends "main PID NS" to the
 * file named by its first argument as soon as it runs, and "exit PID NS"
 * just before it ends; NS is CLOCK_MONOTONIC in nanoseconds. With a second
 * argument it first waits for a shared lock on that file, so that the
 * benchmark, holding the lock exclusively, can end many of them together.
 *   stamp FILE [LOCKFILE] */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

static void note(int fd, const char *what) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  char line[96];
  int n = snprintf(line, sizeof line, "%s %ld %lld\n", what, (long)getpid(),
                   (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
  if (write(fd, line, (size_t)n) != n) _exit(2);
}

int main(int argc, char **argv) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  if (argc < 2) return 2;
  int fd = open(argv[1], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return 2;
  char line[96];
  int n = snprintf(line, sizeof line, "main %ld %lld\n", (long)getpid(),
                   (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
  if (write(fd, line, (size_t)n) != n) return 2;
  if (argc > 2) {
    int lock = open(argv[2], O_RDONLY | O_CLOEXEC);
    if (lock < 0 || flock(lock, LOCK_SH) != 0) return 2;
  }
  note(fd, "exit");
  _exit(0);
}
