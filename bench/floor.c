/* The process floors the launcher is measured against, with the same
 * started program (stamp):
 *   spawn: CLOCK_MONOTONIC before posix_spawn -> the child's main;
 *   exit:  the child's last moment before _exit -> waitpid returns.
 * Prints one line "spawn_ns exit_ns" per round.
 *   floor STAMP FILE ROUNDS
 *
 * With --keys it runs on its terminal as the launcher does: it says
 * "READY", and each "r" it reads starts STAMP FILE once and waits for it,
 * so that the key's way in (the terminal, the read, the wake-up) is in the
 * floor as it is in the launcher's Run -> main.
 *   floor --keys STAMP FILE */
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

static long long now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

/* The last "what" line's time in the stamp file. */
static long long stamp_of(const char *file, const char *what) {
  FILE *f = fopen(file, "r");
  if (f == NULL) return -1;
  char tag[16];
  long pid;
  long long ns, found = -1;
  while (fscanf(f, "%15s %ld %lld", tag, &pid, &ns) == 3)
    if (strcmp(tag, what) == 0) found = ns;
  fclose(f);
  return found;
}

static int spawn_and_wait(char *stamp, char *file) {
  char *args[] = {stamp, file, NULL};
  pid_t pid;
  if (posix_spawn(&pid, stamp, NULL, NULL, args, environ) != 0) return -1;
  int status;
  return waitpid(pid, &status, 0) == pid ? 0 : -1;
}

static int on_keys(char *stamp, char *file) {
  /* Keys one at a time, unechoed, as the launcher's terminal gives them
   * (a terminal in its line mode would hold the key until a newline). */
  struct termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  static const char ready[] = "READY\r\n";
  if (write(STDOUT_FILENO, ready, sizeof ready - 1) != (ssize_t)(sizeof ready - 1)) return 1;
  char key;
  while (read(STDIN_FILENO, &key, 1) == 1)
    if (key == 'r' && spawn_and_wait(stamp, file) != 0) return 1;
  return 0;
}

int main(int argc, char **argv) {
  if (argc == 4 && strcmp(argv[1], "--keys") == 0) return on_keys(argv[2], argv[3]);
  if (argc < 4) {
    fprintf(stderr, "usage: floor STAMP FILE ROUNDS\n");
    return 2;
  }
  int rounds = atoi(argv[3]);
  for (int i = 0; i < rounds; i++) {
    unlink(argv[2]);
    long long before = now_ns();
    if (spawn_and_wait(argv[1], argv[2]) != 0) return 1;
    long long reaped = now_ns();
    printf("%lld %lld\n", stamp_of(argv[2], "main") - before, reaped - stamp_of(argv[2], "exit"));
  }
  return 0;
}
