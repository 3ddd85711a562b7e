# Helpers for the end-to-end tests: the program runs in a tmux server of
# its own, in an 80x24 pane; the test types keys, clicks, reads the screen,
# and checks how the program ended and how it left the terminal.
#
# A test script sources this file, calls e2e_start with the program's path,
# and fails through e2e_fail, which prints the reason and the screen.
# Run one by hand as `bash tests/e2e/test_dialog.sh BUILD/quintrel`, or all
# of them for both programs with `ctest -L e2e` in the build folder.
# E2E_TIMEOUT (seconds, default 10) bounds every wait.

set -u

# The test's own shell reads the screen in UTF-8, so that columns count
# characters, not bytes.
export LC_ALL=C.UTF-8
unset TMUX

E2E_TIMEOUT=${E2E_TIMEOUT:-10}   # seconds to wait for anything
E2E_SOCKET="quintrel-e2e-$$-$RANDOM"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quintrel-e2e.XXXXXX")
E2E_TARGET="e2e:0.0"
E2E_STEP=""
E2E_PROGRAM=""

e2e_tmux() {
  tmux -L "$E2E_SOCKET" -f /dev/null "$@"
}

# Ends the server and a program that outlived its terminal (a failed test),
# if the process of that id is still the program.
e2e_stop() {
  e2e_tmux kill-server >/dev/null 2>&1
  [ -s "$E2E_DIR/pid" ] || return 0
  local pid name
  pid=$(cat "$E2E_DIR/pid")
  name=$(ps -o comm= -p "$pid" 2>/dev/null)
  [ -n "$name" ] && [ "$name" = "$(basename "${E2E_PROGRAM:-}" | cut -c1-15)" ] &&
    kill -KILL "$pid" >/dev/null 2>&1
  return 0
}

e2e_cleanup() {
  e2e_stop
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

e2e_screen() {
  e2e_tmux capture-pane -p -t "$E2E_TARGET" 2>/dev/null
}

# The screen with its attributes as escape sequences.
e2e_screen_attributes() {
  e2e_tmux capture-pane -p -e -t "$E2E_TARGET" 2>/dev/null
}

e2e_fail() {
  echo "FAIL${E2E_STEP:+ ($E2E_STEP)}: $*" >&2
  [ -s "$E2E_DIR/status" ] && echo "(the program had ended: $(cat "$E2E_DIR/status"))" >&2
  echo "--- screen ---" >&2
  e2e_screen >&2
  echo "--------------" >&2
  exit 1
}

# Names the step that a failure belongs to.
e2e_step() {
  E2E_STEP=$1
  echo "- $1"
}

# e2e_start PROGRAM [NAME=VALUE...]: runs PROGRAM in a fresh server, with
# TERM=xterm-256color and LANG=C.UTF-8 unless the arguments say otherwise;
# with E2E_IGNORE_HANGUP=1 the program starts with SIGHUP ignored.
# The pane runs a small shell of the test's own: it prints a marker,
# notes the terminal modes, runs the program, writes its exit status, notes
# the modes again and stays open so that the screen can be read after the
# end.
e2e_start() {
  local program
  program=$(realpath -e -- "$1" 2>/dev/null) || e2e_fail "no program at '$1'"
  shift
  [ -x "$program" ] || e2e_fail "'$program' is not a program"
  e2e_stop
  E2E_PROGRAM=$program
  rm -f "$E2E_DIR"/pid "$E2E_DIR"/status "$E2E_DIR"/modes.*
  cat >"$E2E_DIR/run.sh" <<'RUNNER'
#!/bin/sh
dir=$1
program=$2
echo "e2e: shell before the program"
stty -g >"$dir/modes.before"
if [ "${3:-}" = ignore-hangup ]; then
  sh -c 'trap "" HUP; echo $$ >"$1/pid"; exec "$2"' sh "$dir" "$program"
else
  sh -c 'echo $$ >"$1/pid"; exec "$2"' sh "$dir" "$program"
fi
status=$?
echo "exit=$status" >"$dir/status.tmp" && mv "$dir/status.tmp" "$dir/status"
stty -g >"$dir/modes.after"
echo "e2e: shell after the program, exit=$status"
exec sleep 600
RUNNER
  chmod +x "$E2E_DIR/run.sh"
  (cd "$E2E_DIR" &&
    e2e_tmux new-session -d -s e2e -x 80 -y 24 \
      env -u LC_ALL -u LC_CTYPE -u NO_COLOR -u ESCDELAY -u COLUMNS -u LINES \
      TERM=xterm-256color LANG=C.UTF-8 "$@" \
      "$E2E_DIR/run.sh" "$E2E_DIR" "$program" \
      "$([ "${E2E_IGNORE_HANGUP:-0}" = 1 ] && echo ignore-hangup)") ||
    e2e_fail "tmux could not start a session"
  e2e_tmux set -g monitor-bell on >/dev/null
  e2e_tmux set -g bell-action any >/dev/null
  e2e_wait_file pid
}

# e2e_start_job_shell PROGRAM [NAME=VALUE...]: like e2e_start, but the pane
# runs an interactive shell with job control in the test's folder, with the
# prompt "e2e$ ": dash, which reads its commands without line editing and
# so leaves bracketed paste and the terminal's modes as a program left
# them. `./job` typed there becomes PROGRAM, a job of that shell, whose id
# e2e_pid gives; `./job ignore-suspend` starts it with SIGTSTP ignored.
e2e_start_job_shell() {
  local program shell
  program=$(realpath -e -- "$1" 2>/dev/null) || e2e_fail "no program at '$1'"
  shift
  [ -x "$program" ] || e2e_fail "'$program' is not a program"
  shell=$(command -v dash) || e2e_fail "no dash on this machine (Debian: apt-get install dash)"
  e2e_stop
  E2E_PROGRAM=$program
  rm -f "$E2E_DIR"/pid "$E2E_DIR"/status "$E2E_DIR"/modes.*
  printf '%s\n' "$program" >"$E2E_DIR/program"
  cat >"$E2E_DIR/job" <<'JOB'
#!/bin/sh
echo $$ >pid
if [ "${1:-}" = ignore-suspend ]; then trap '' TSTP; fi
exec "$(cat program)"
JOB
  chmod +x "$E2E_DIR/job"
  (cd "$E2E_DIR" &&
    e2e_tmux new-session -d -s e2e -x 80 -y 24 \
      env -u LC_ALL -u LC_CTYPE -u NO_COLOR -u ESCDELAY -u COLUMNS -u LINES -u ENV \
      TERM=xterm-256color LANG=C.UTF-8 PS1='e2e$ ' "$@" "$shell" -i) ||
    e2e_fail "tmux could not start a session"
  e2e_wait_for 'e2e$'
}

# Types COMMAND into the pane's shell and presses Enter.
e2e_shell_run() {
  e2e_type "$1"
  e2e_keys Enter
}

# The pane's modes as tmux keeps them: alternate screen, mouse reporting
# (any, standard, button, SGR), cursor shown, keypad.
e2e_pane_modes() {
  e2e_tmux display -p -t "$E2E_TARGET" \
    'alternate=#{alternate_on} mouse=#{mouse_any_flag}#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag} cursor=#{cursor_flag} keypad=#{keypad_cursor_flag}'
}

# The pane's terminal device.
e2e_pane_tty() {
  e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_tty}'
}

# Pastes TEXT as a terminal does: between the paste markers only when the
# pane's program asked for bracketed paste; line breaks as CR.
e2e_paste() {
  e2e_tmux set-buffer -b e2e-paste -- "$1" || e2e_fail "tmux could not take the paste"
  e2e_tmux paste-buffer -p -d -b e2e-paste -t "$E2E_TARGET"
}

e2e_wait_file() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    [ -s "$E2E_DIR/$1" ] && return 0
    sleep 0.1
  done
  e2e_fail "timed out after ${E2E_TIMEOUT}s waiting for the file '$1'"
}

e2e_pid() {
  cat "$E2E_DIR/pid"
}

e2e_screen_has() {
  e2e_screen | grep -qF -- "$1"
}

# Waits until TEXT is on the screen.
e2e_wait_for() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    e2e_screen_has "$1" && return 0
    sleep 0.1
  done
  e2e_fail "timed out after ${E2E_TIMEOUT}s waiting for '$1' on the screen"
}

# Waits until TEXT is no longer on the screen.
e2e_wait_gone() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    e2e_screen_has "$1" || return 0
    sleep 0.1
  done
  e2e_fail "timed out after ${E2E_TIMEOUT}s waiting for '$1' to leave the screen"
}

e2e_expect_text() {
  e2e_screen_has "$1" || e2e_fail "'$1' is not on the screen"
}

e2e_expect_no_text() {
  e2e_screen_has "$1" && e2e_fail "'$1' should not be on the screen"
  return 0
}

# Keys by tmux name: Escape, Tab, BTab, Enter, End, Home, M-c (Alt+C)...
e2e_keys() {
  e2e_tmux send-keys -t "$E2E_TARGET" "$@"
}

# Text typed as it is.
e2e_type() {
  e2e_tmux send-keys -t "$E2E_TARGET" -l -- "$1"
}

# e2e_find TEXT: prints "column row" (from 0) of TEXT's first place on the
# screen, or fails.
e2e_find() {
  local row=0 line prefix
  while IFS= read -r line; do
    if [[ "$line" == *"$1"* ]]; then
      prefix=${line%%"$1"*}
      echo "${#prefix} $row"
      return 0
    fi
    row=$((row + 1))
  done < <(e2e_screen)
  e2e_fail "'$1' is not on the screen to be found"
}

# e2e_click COLUMN ROW: a press and release of the first mouse button, as
# the terminal reports them: SGR reporting (xterm-256color) by default, the
# older X10 form (screen-256color) with E2E_MOUSE=x10. Cells count from 1.
e2e_click() {
  local x=$(($1 + 1)) y=$(($2 + 1))
  if [ "${E2E_MOUSE:-sgr}" = x10 ]; then
    local cx cy
    cx=$(printf '%03o' $((32 + x)))
    cy=$(printf '%03o' $((32 + y)))
    e2e_tmux send-keys -t "$E2E_TARGET" -l -- "$(printf "\033[M \\$cx\\$cy")"
    e2e_tmux send-keys -t "$E2E_TARGET" -l -- "$(printf "\033[M#\\$cx\\$cy")"
    return
  fi
  e2e_tmux send-keys -t "$E2E_TARGET" -l -- $'\e'"[<0;$x;${y}M"
  e2e_tmux send-keys -t "$E2E_TARGET" -l -- $'\e'"[<0;$x;${y}m"
}

# Clicks the middle of TEXT where it stands on the screen.
e2e_click_text() {
  local place
  place=$(e2e_find "$1") || exit 1
  set -- $place "${#1}"
  e2e_click $(($1 + $3 / 2)) "$2"
}

# True once the terminal's bell has rung in the pane.
e2e_bell_rung() {
  [ "$(e2e_tmux display -p -t "$E2E_TARGET" '#{window_bell_flag}')" = 1 ]
}

e2e_wait_bell() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    e2e_bell_rung && return 0
    sleep 0.1
  done
  e2e_fail "timed out after ${E2E_TIMEOUT}s waiting for the bell"
}

# e2e_resize COLS ROWS: resizes the window and waits until the program's
# terminal has the new size (tmux applies a pane's size a moment later;
# keys sent before that reach the program while its terminal has the old
# size).
e2e_resize() {
  e2e_tmux resize-window -t e2e -x "$1" -y "$2" || e2e_fail "tmux could not resize to $1x$2"
  local tty i
  tty=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_tty}')
  for ((i = 0; i < E2E_TIMEOUT * 100; i++)); do
    [ "$(stty -F "$tty" size 2>/dev/null)" = "$2 $1" ] && return 0
    sleep 0.01
  done
  e2e_fail "the terminal never took the size $1x$2"
}

# Ends the tmux server, and with it the program's terminal.
e2e_close_terminal() {
  e2e_tmux kill-server >/dev/null 2>&1
}

# Waits until the process PID is gone (or a zombie, ended but not reaped).
e2e_wait_process_gone() {
  local i state
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    state=$(ps -o stat= -p "$1" 2>/dev/null)
    [ -z "$state" ] || [[ "$state" == Z* ]] && return 0
    sleep 0.1
  done
  e2e_fail "process $1 still runs after ${E2E_TIMEOUT}s (state $state)"
}

e2e_is_running() {
  [ ! -s "$E2E_DIR/status" ]
}

# Waits for the program to end and prints its exit status.
e2e_wait_exit() {
  e2e_wait_file status
  sed -n 's/^exit=//p' "$E2E_DIR/status"
}

e2e_expect_exit() {
  local status
  status=$(e2e_wait_exit) || exit 1
  [ "$status" = "$1" ] || e2e_fail "the program ended with exit status $status, expected $1"
}

e2e_expect_running() {
  e2e_is_running || e2e_fail "the program ended ($(cat "$E2E_DIR/status")) but should still run"
}

# After the program's end: the shell's own screen is back, with the
# terminal's modes, cursor, keypad and mouse reporting as they were.
e2e_expect_terminal_restored() {
  e2e_wait_for "e2e: shell after the program"
  e2e_expect_text "e2e: shell before the program"
  local state
  state=$(e2e_tmux display -p -t "$E2E_TARGET" \
    'alternate=#{alternate_on} mouse=#{mouse_any_flag}#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag} cursor=#{cursor_flag} keypad=#{keypad_cursor_flag}')
  [ "$state" = "alternate=0 mouse=0000 cursor=1 keypad=0" ] ||
    e2e_fail "terminal not restored: $state (expected alternate=0 mouse=0000 cursor=1 keypad=0)"
  e2e_wait_file modes.after
  cmp -s "$E2E_DIR/modes.before" "$E2E_DIR/modes.after" ||
    e2e_fail "terminal modes not restored: before $(cat "$E2E_DIR/modes.before"), after $(cat "$E2E_DIR/modes.after")"
}

# e2e_run PROGRAM PARAMETERS TYPE FOREGROUND: clears the form, types the
# program and its parameters, checks the type ("OS/2 Window", ...) and the
# foreground ("Yes" or "No"), and presses Run.
e2e_run() {
  e2e_keys M-c
  e2e_type "$1"
  e2e_keys Tab
  e2e_type "$2"
  e2e_click_text "$3"
  e2e_click_text "$4"
  e2e_keys M-r
}

# True for the program that reports the ends of what it started.
e2e_reports_ends() {
  [ "$(basename "$E2E_PROGRAM")" = quintrel ]
}

# e2e_expect_report CODE: quintrel reports an end with CODE, and Enter
# closes the box; quintrel-silent reports nothing.
e2e_expect_report() {
  e2e_reports_ends || return 0
  e2e_wait_for "terminated with code $1"
  e2e_keys Enter
  e2e_wait_gone "terminated with code"
}

e2e_pass() {
  E2E_STEP=""
  echo "PASS: $1"
  exit 0
}
