/* The exec floor of start-up: a program that paints its markers and does
 * nothing else, started the way the launcher and its yardsticks are. What
 * it costs from execve to painted is the harness's own share (the spawn,
 * ptyexec, exec, the dynamic loader and the C library's start-up), which
 * the start-up figures are also given above.
 *   painted_floor */
#include <unistd.h>

int main(void) {
  static const char markers[] = "\033[2J\033[HFLOOR painted\r\n";
  if (write(STDOUT_FILENO, markers, sizeof markers - 1) != (ssize_t)(sizeof markers - 1)) return 1;
  char key;
  while (read(STDIN_FILENO, &key, 1) == 1) {
  }
  return 0;
}
