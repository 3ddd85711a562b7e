/* Key echo in a window that is already shown (the dialog of a running
 * quintrel, a session flooding beside it): KEYS times, the letter "a"
 * pressed through XTEST into WINDOW (given the keyboard first), then the
 * time to the next damage on it, after a pause of 50 ms without damage on
 * it. Prints the milliseconds of each key on one line of JSON.
 *   echo WINDOW KEYS */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* Waits for a damage report until the deadline; 1 when one came. */
static int next_damage(Display *d, int damageEvent, double deadline) {
  for (;;) {
    while (XPending(d)) {
      XEvent event;
      XNextEvent(d, &event);
      if (event.type == damageEvent + XDamageNotify) {
        XDamageSubtract(d, ((XDamageNotifyEvent *)&event)->damage, None, None);
        return 1;
      }
    }
    double left = deadline - now_ms();
    if (left <= 0) return 0;
    struct pollfd ready = {ConnectionNumber(d), POLLIN, 0};
    poll(&ready, 1, (int)left + 1);
  }
}

int main(int argc, char **argv) {
  if (argc != 3) return fprintf(stderr, "usage: echo WINDOW KEYS\n"), 2;
  Window window = (Window)strtoul(argv[1], NULL, 0);
  int keys = atoi(argv[2]);
  Display *d = XOpenDisplay(NULL);
  if (!d) return fprintf(stderr, "echo: no display\n"), 1;
  int damageEvent, errorBase;
  if (!XDamageQueryExtension(d, &damageEvent, &errorBase)) return 1;
  XDamageCreate(d, window, XDamageReportNonEmpty);
  XSetInputFocus(d, window, RevertToParent, CurrentTime);
  XSync(d, False);
  KeyCode code = XKeysymToKeycode(d, XK_a);
  printf("{\"key_ms\": [");
  for (int i = 0; i < keys; ++i) {
    /* Quiet first: whatever was drawing on the window has ended. */
    while (next_damage(d, damageEvent, now_ms() + 50)) {
    }
    double start = now_ms();
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
    int echoed = next_damage(d, damageEvent, start + 5000);
    printf("%s%.3f", i ? ", " : "", echoed ? now_ms() - start : -1.0);
  }
  printf("]}\n");
  XCloseDisplay(d);
  return 0;
}
