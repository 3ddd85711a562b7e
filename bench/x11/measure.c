/* One run of one program on the X server of DISPLAY (a private Xvfb with
 * no window manager), measured from outside:
 *   - fork+exec -> its first top-level window mapped (MapNotify on the root,
 *     through SubstructureNotify);
 *   - -> painted: the first DAMAGE report on that window after the map,
 *     then a round trip (XSync) so that the drawing is done in the server;
 *   - -> settled: the last damage before 300 ms without any;
 *   - processor time to painted (all threads, schedstat), peak RSS
 *     (VmHWM), processor time at the end (utime + stime);
 *   - idle: processor ticks, processor time, context switches (voluntary +
 *     involuntary, all threads) and damage reports over IDLE seconds after
 *     settling;
 *   - key -> echo: a key pressed through XTEST into the focused window, then
 *     the next damage on it (KEYS times; left out with --keys 0).
 * Prints one line of JSON. Blocks on the connection; reads /proc only at
 * the measured moments.
 *   measure [--idle S] [--keys K] [--stderr FILE] -- PROGRAM [ARG...] */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_KEYS 64
#define MAX_WATCHED 64

static Display *display;
static int damageEvent;
static int programFd = -1; /* a pidfd: readable once the program has ended */
static int programEnded;

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int ignore_errors(Display *d, XErrorEvent *e) {
  (void)d;
  (void)e;
  return 0;
}

/* The next event before the deadline (ms on now_ms's clock); 0 at the
 * deadline or when the program has ended. */
static int next_event(XEvent *event, double deadline) {
  while (!XPending(display)) {
    double left = deadline - now_ms();
    if (left <= 0 || programEnded) return 0;
    struct pollfd ready[2] = {{ConnectionNumber(display), POLLIN, 0}, {programFd, POLLIN, 0}};
    if (poll(ready, programFd >= 0 ? 2 : 1, (int)left + 1) < 0 && errno != EINTR) return 0;
    if (ready[1].revents) programEnded = 1;
  }
  XNextEvent(display, event);
  return 1;
}

/* ------------------------------------------------------------ /proc */

static long ticks_of(pid_t pid) {
  char path[64], text[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE *f = fopen(path, "r");
  if (!f) return -1;
  size_t n = fread(text, 1, sizeof text - 1, f);
  fclose(f);
  text[n] = 0;
  char *p = strrchr(text, ')');
  if (!p) return -1;
  unsigned long utime = 0, stime = 0;
  /* After the name: state, then fields 4..13, then utime and stime. */
  if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
    return -1;
  return (long)(utime + stime);
}

/* Sums over the process's threads: processor ns (schedstat) and context
 * switches (voluntary + involuntary). */
static void threads_of(pid_t pid, double *cpuNs, long *switches) {
  *cpuNs = 0;
  *switches = 0;
  char folder[64];
  snprintf(folder, sizeof folder, "/proc/%d/task", (int)pid);
  DIR *dir = opendir(folder);
  if (!dir) return;
  struct dirent *entry;
  while ((entry = readdir(dir)) != NULL) {
    if (entry->d_name[0] == '.') continue;
    char path[400], line[256];
    snprintf(path, sizeof path, "%s/%s/schedstat", folder, entry->d_name);
    FILE *f = fopen(path, "r");
    if (f) {
      double ns = 0;
      if (fscanf(f, "%lf", &ns) == 1) *cpuNs += ns;
      fclose(f);
    }
    snprintf(path, sizeof path, "%s/%s/status", folder, entry->d_name);
    f = fopen(path, "r");
    if (f) {
      long value;
      while (fgets(line, sizeof line, f)) {
        if (sscanf(line, "voluntary_ctxt_switches: %ld", &value) == 1 ||
            sscanf(line, "nonvoluntary_ctxt_switches: %ld", &value) == 1)
          *switches += value;
      }
      fclose(f);
    }
  }
  closedir(dir);
}

static long hwm_kb(pid_t pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE *f = fopen(path, "r");
  if (!f) return -1;
  long kb = -1;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "VmHWM: %ld", &kb) == 1) break;
  fclose(f);
  return kb;
}

/* ------------------------------------------------------------ the run */

static void usage(void) {
  fprintf(stderr, "usage: measure [--idle S] [--keys K] [--stderr FILE] -- PROGRAM [ARG...]\n");
  exit(2);
}

static void end_program(pid_t pid) {
  kill(pid, SIGTERM);
  if (programFd >= 0) {
    struct pollfd ready = {programFd, POLLIN, 0};
    if (poll(&ready, 1, 2000) <= 0) kill(pid, SIGKILL);
  } else {
    kill(pid, SIGKILL);
  }
  waitpid(pid, NULL, 0);
}

int main(int argc, char **argv) {
  double idleSeconds = 5;
  int keys = 5;
  const char *stderrPath = "/dev/null";
  int i = 1;
  for (; i < argc; i++) {
    if (strcmp(argv[i], "--") == 0) {
      i++;
      break;
    }
    if (i + 1 >= argc) usage();
    if (strcmp(argv[i], "--idle") == 0)
      idleSeconds = atof(argv[++i]);
    else if (strcmp(argv[i], "--keys") == 0)
      keys = atoi(argv[++i]);
    else if (strcmp(argv[i], "--stderr") == 0)
      stderrPath = argv[++i];
    else
      usage();
  }
  if (i >= argc || keys < 0 || keys > MAX_KEYS) usage();
  char **command = argv + i;

  display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "measure: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  int errorBase, major, minor, opcode;
  if (!XDamageQueryExtension(display, &damageEvent, &errorBase) ||
      !XTestQueryExtension(display, &opcode, &errorBase, &major, &minor)) {
    fprintf(stderr, "measure: the server lacks DAMAGE or XTEST\n");
    return 1;
  }
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  double start = now_ms();
  pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    int err = open(stderrPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setsid();
    execvp(command[0], command);
    _exit(127);
  }
  programFd = (int)syscall(SYS_pidfd_open, pid, 0);

  /* Every top-level window made gets a damage record before it can be
   * mapped; the first one mapped (not override-redirect) is the program's. */
  Window watched[MAX_WATCHED];
  Damage damages[MAX_WATCHED];
  int nWatched = 0;
  Window window = None;
  Damage damage = None;
  double mapped = -1, painted = -1, settled = -1, cpuPaintMs = -1;
  double deadline = start + 15000; /* a window and its drawing */
  XEvent event;
  while (window == None && next_event(&event, deadline)) {
    if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
        !event.xcreatewindow.override_redirect && nWatched < MAX_WATCHED) {
      watched[nWatched] = event.xcreatewindow.window;
      damages[nWatched++] =
          XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (event.type == MapNotify && event.xmap.event == root &&
               !event.xmap.override_redirect) {
      mapped = now_ms();
      window = event.xmap.window;
    } else if (event.type == damageEvent + XDamageNotify) {
      XDamageNotifyEvent *notify = (XDamageNotifyEvent *)&event;
      XDamageSubtract(display, notify->damage, None, None);
    }
  }
  if (window == None) {
    fprintf(stderr, "measure: %s %s\n", command[0],
            programEnded ? "ended without a window" : "mapped no window in 15 s");
    end_program(pid);
    return 1;
  }
  for (int w = 0; w < nWatched; w++)
    if (watched[w] == window) damage = damages[w];
  if (damage == None) damage = XDamageCreate(display, window, XDamageReportNonEmpty);

  /* Painted, then settled. */
  double lastDamage = -1;
  for (;;) {
    double wait = painted < 0 ? deadline : lastDamage + 300;
    if (!next_event(&event, wait)) break;
    if (event.type != damageEvent + XDamageNotify) continue;
    XDamageNotifyEvent *notify = (XDamageNotifyEvent *)&event;
    XDamageSubtract(display, notify->damage, None, None);
    if (notify->drawable != window) continue;
    if (painted < 0) {
      XSync(display, False);
      painted = now_ms();
      double ns;
      long switches;
      threads_of(pid, &ns, &switches);
      cpuPaintMs = ns / 1e6;
    }
    lastDamage = now_ms();
    settled = lastDamage;
  }

  /* Idle. */
  long ticks0 = ticks_of(pid), switches0, switches1;
  double ns0, ns1;
  threads_of(pid, &ns0, &switches0);
  int idleDamages = 0;
  double idleEnd = now_ms() + idleSeconds * 1000;
  while (next_event(&event, idleEnd)) {
    if (event.type == damageEvent + XDamageNotify) {
      XDamageNotifyEvent *notify = (XDamageNotifyEvent *)&event;
      XDamageSubtract(display, notify->damage, None, None);
      if (notify->drawable == window) idleDamages++;
    }
  }
  long ticks1 = ticks_of(pid);
  threads_of(pid, &ns1, &switches1);

  /* Keys: each after 300 ms without drawing. */
  double echo[MAX_KEYS];
  int echoed = 0;
  if (keys > 0) {
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    KeyCode code = XKeysymToKeycode(display, XK_a);
    for (int k = 0; k < keys; k++) {
      double quietEnd = now_ms() + 300;
      while (next_event(&event, quietEnd)) {
        if (event.type == damageEvent + XDamageNotify) {
          XDamageSubtract(display, ((XDamageNotifyEvent *)&event)->damage, None, None);
          quietEnd = now_ms() + 300;
        }
      }
      double pressed = now_ms();
      XTestFakeKeyEvent(display, code, True, CurrentTime);
      XTestFakeKeyEvent(display, code, False, CurrentTime);
      XFlush(display);
      double seen = -1;
      while (seen < 0 && next_event(&event, pressed + 2000)) {
        if (event.type != damageEvent + XDamageNotify) continue;
        XDamageNotifyEvent *notify = (XDamageNotifyEvent *)&event;
        XDamageSubtract(display, notify->damage, None, None);
        if (notify->drawable == window) {
          XSync(display, False);
          seen = now_ms();
        }
      }
      echo[echoed++] = seen < 0 ? -1 : seen - pressed;
    }
  }

  if (programEnded) {
    fprintf(stderr, "measure: %s ended during the run\n", command[0]);
    waitpid(pid, NULL, 0);
    return 1;
  }
  long cpuTicks = ticks_of(pid);
  long hwm = hwm_kb(pid);
  double tick = 1000.0 / sysconf(_SC_CLK_TCK);
  printf(
      "{\"map_ms\": %.2f, \"paint_ms\": %.2f, \"settled_ms\": %.2f, \"cpu_paint_ms\": %.2f, "
      "\"hwm_kb\": %ld, \"cpu_ms\": %.0f, \"idle_s\": %.1f, \"idle_ticks\": %ld, "
      "\"idle_cpu_ms\": %.3f, \"idle_switches\": %ld, \"idle_damages\": %d, \"key_ms\": ",
      mapped - start, painted < 0 ? -1 : painted - start, settled < 0 ? -1 : settled - start,
      cpuPaintMs, hwm, cpuTicks * tick, idleSeconds, ticks1 - ticks0, (ns1 - ns0) / 1e6,
      switches1 - switches0, idleDamages);
  if (keys == 0) {
    printf("null");
  } else {
    printf("[");
    for (int k = 0; k < echoed; k++) printf("%s%.2f", k ? ", " : "", echo[k]);
    printf("]");
  }
  printf("}\n");
  fflush(stdout);
  end_program(pid);
  XCloseDisplay(display);
  return 0;
}
