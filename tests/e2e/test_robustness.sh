#!/usr/bin/env bash
# The dialog in a hostile terminal: pasted text (bracketed or not) goes
# into the field as text and starts nothing; terminal strings and invalid
# UTF-8 are never typed; Ctrl+S does not freeze the screen; SIGTERM ends the
# program even while the terminal takes no output; a crash in the dialog
# thread or in the reaper thread leaves the terminal as it was; with few
# descriptors left, many started programs are all reported truly and none
# is left a zombie.
#
# Usage: test_robustness.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_robustness.sh PROGRAM}
reports_ends=0
[ "$(basename "$program")" = quintrel ] && reports_ends=1

# The paste that started a program when its keys acted: Tab from field to
# field, then Alt+R for "~Run". The program would leave a mark.
cat >"$E2E_DIR/x.sh" <<SCRIPT
#!/bin/sh
touch "$E2E_DIR/started"
SCRIPT
chmod +x "$E2E_DIR/x.sh"
paste_text=$(printf '%s\t\t\t\t \033r' "$E2E_DIR/x.sh")
field_text="$E2E_DIR/x.sh     r"

paste() { # paste TEXT [-p]: the text as the terminal pastes it
  printf '%s' "$1" >"$E2E_DIR/paste"
  e2e_tmux load-buffer -b e2e "$E2E_DIR/paste"
  e2e_tmux paste-buffer -d -r -b e2e ${2:-} -t "$E2E_TARGET"
}

# Pane lines of the program field: what the field shows now.
program_field() {
  e2e_screen | sed -n '/Program/{n;p;q}'
}

e2e_start "$program"
e2e_wait_for "QUINTREL"

for mode in -p ""; do
  e2e_step "a paste ${mode:+(bracketed) }goes into the field as text"
  e2e_keys M-c
  paste "$paste_text" $mode
  e2e_wait_for "x.sh     r"
  e2e_keys M-c # a plain Alt+C still clears the form afterwards
  e2e_wait_gone "x.sh"
  [ -e "$E2E_DIR/started" ] && e2e_fail "the paste started the program"
done

e2e_step "a terminal string is never typed"
e2e_type $'\e]0;title\a'"typed"
e2e_wait_for "typed"
e2e_expect_no_text "title"
e2e_expect_no_text "0;"

e2e_step "invalid UTF-8 drops only the bad byte"
e2e_keys M-c
paste $'A\xffBCD' -p
e2e_wait_for "ABCD"

e2e_step "Ctrl+S does not stop the screen"
e2e_keys M-c
e2e_keys C-s
e2e_type "after-ctrl-s"
e2e_wait_for "after-ctrl-s"
e2e_keys C-q
e2e_expect_running

e2e_step "with few descriptors left, every started program is reported and reaped"
e2e_keys M-c
e2e_type "/bin/sleep"
e2e_keys Tab
e2e_type "2"
e2e_click_text "Presentation Manager"
e2e_click_text "WinStartApp"
e2e_wait_for "/bin/sleep"
pid=$(e2e_pid)
# The launcher keeps a few descriptors of its own; leave it little more.
prlimit --pid "$pid" --nofile=40:40 || e2e_fail "cannot lower the descriptor limit"
# All 45 in one go, before the first report box takes the keyboard.
runs=()
for ((i = 0; i < 45; i++)); do runs+=(M-r); done
e2e_keys "${runs[@]}"
if [ "$reports_ends" = 1 ]; then
  for ((i = 0; i < 45; i++)); do
    e2e_wait_for "terminated with code"
    e2e_screen_has "terminated with code 0" || e2e_fail "report $((i + 1)) is not code 0"
    e2e_keys Enter
    sleep 0.05
  done
  e2e_wait_gone "terminated with code"
fi
e2e_expect_no_text "failed"
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
  children=$(ps --ppid "$pid" -o stat= | tr -d ' ' | tr '\n' ' ')
  [ -z "$children" ] && break
  sleep 0.1
done
[ -z "$children" ] || e2e_fail "children left behind: $children"

e2e_step "SIGTERM ends the program while the terminal takes no output"
tty=$(e2e_tmux display -p -t "$E2E_TARGET" '#{pane_tty}')
flow() {
  perl -MPOSIX -e 'open(my $t, "+<", $ARGV[0]) or die; POSIX::tcflow(fileno($t), $ARGV[1]) or die' \
    "$tty" "$1"
}
flow "$(perl -MPOSIX -e 'print POSIX::TCOOFF')" || e2e_fail "cannot stop the terminal's output"
kill -TERM "$pid"
e2e_wait_process_gone "$pid"
flow "$(perl -MPOSIX -e 'print POSIX::TCOON')"
e2e_expect_exit 143
e2e_expect_terminal_restored

# A library that makes one thread of the program fault: the dialog thread
# when it starts a program, the reaper thread when it reaps a child (calls
# of the C library, which the programs link dynamically).
cat >"$E2E_DIR/fault.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

static int chosen(const char *where) {
  const char *fault = getenv("E2E_FAULT_IN");
  return fault != NULL && strcmp(fault, where) == 0 &&
         strncmp(program_invocation_short_name, "quintrel", 8) == 0;
}

static void fault(void) { *(volatile int *)0 = 1; }

int posix_spawn(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions,
                const posix_spawnattr_t *attributes, char *const argv[], char *const envp[]) {
  if (chosen("dialog")) fault();
  int (*next)(pid_t *, const char *, const posix_spawn_file_actions_t *, const posix_spawnattr_t *,
              char *const[], char *const[]) =
      (int (*)(pid_t *, const char *, const posix_spawn_file_actions_t *,
               const posix_spawnattr_t *, char *const[], char *const[]))dlsym(RTLD_NEXT, "posix_spawn");
  return next(pid, path, actions, attributes, argv, envp);
}

int waitid(idtype_t type, id_t id, siginfo_t *info, int options) {
  if (chosen("reaper")) fault();
  int (*next)(idtype_t, id_t, siginfo_t *, int) =
      (int (*)(idtype_t, id_t, siginfo_t *, int))dlsym(RTLD_NEXT, "waitid");
  return next(type, id, info, options);
}
C
cc -shared -fPIC -O0 -o "$E2E_DIR/fault.so" "$E2E_DIR/fault.c" -ldl ||
  e2e_fail "cannot build the fault library"

for thread in dialog reaper; do
  e2e_step "a crash in the $thread thread leaves the terminal as it was"
  e2e_start "$program" LD_PRELOAD="$E2E_DIR/fault.so" E2E_FAULT_IN=$thread
  e2e_wait_for "QUINTREL"
  e2e_type "/bin/true"
  e2e_click_text "Presentation Manager"
  [ "$thread" = dialog ] && e2e_click_text "DosStartSession"
  e2e_keys M-r
  e2e_expect_exit 139
  e2e_expect_terminal_restored
done

e2e_pass "robustness"
