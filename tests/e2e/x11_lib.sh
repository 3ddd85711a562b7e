# shellcheck shell=bash disable=SC2034
# (the X11_ variables are read by the scripts that source this file)
# Helpers for the X11 end-to-end tests: the program runs on a private Xvfb
# server (1024x768, 24 bits, 96 dots an inch, no window manager), with a
# private font configuration, its stdin and stdout not a terminal; the test
# waits for its windows, types keys, compares screenshots with the kept
# references and closes windows as a desktop's close button does.
#
# A test script sources this file, calls x11_start with the program's path,
# and fails through x11_fail, which prints the reason and keeps the
# screenshots. Run one by hand as `bash tests/e2e/test_x11_NAME.sh
# BUILD/quintrel`. A script exits 77 (skipped) where Xvfb, xdotool or the
# probe are missing.
#
# Settings (environment):
#   X11_TIMEOUT      seconds any wait may take (10)
#   X11_PROBE        the x11_probe tool (default: BUILD/tests/tools/x11_probe
#                    beside the program given to x11_start)
#   X11_REGENERATE=1 x11_shot_compare writes the reference instead of
#                    comparing (tests/e2e/x11_regenerate.sh sets it)
#   X11_REFERENCE_DIR  where the references are (tests/e2e/x11_reference)
#   X11_TOLERANCE, X11_MAX_DIFFERING  the comparison's limits (48, 0.5 %)
#
# After x11_start: X11_PID is the program's process, X11_DIR the test's
# temporary folder (stdout, stderr, shots/), DISPLAY the private server.

set -u

X11_TIMEOUT=${X11_TIMEOUT:-10}
X11_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
X11_REFERENCE_DIR=${X11_REFERENCE_DIR:-$X11_LIB_DIR/x11_reference}
X11_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quintrel-x11.XXXXXX")
X11_KEEP=0
X11_STEP=""
X11_PID=""
X11_WINDOW=""
X11_STATUS=""
X11_SERVER_PID=""
X11_WM_PID=""
X11_SHELL=$BASHPID
X11_TIMERS=()
mkdir -p "$X11_DIR/shots"

# Ends the program if it is still running, then the server; keeps the
# temporary folder after a failure. Only the test's own shell does it: a
# child forked from it (a background job killed before it ran its
# command) may carry the trap too.
x11_cleanup() {
  [ "$BASHPID" = "$X11_SHELL" ] || return 0
  x11_stop_program
  [ ${#X11_TIMERS[@]} -gt 0 ] && kill "${X11_TIMERS[@]}" 2>/dev/null
  if [ -n "${X11_WM_PID:-}" ]; then
    kill "$X11_WM_PID" 2>/dev/null
    wait "$X11_WM_PID" 2>/dev/null
  fi
  if [ -n "$X11_SERVER_PID" ]; then
    kill "$X11_SERVER_PID" 2>/dev/null
    wait "$X11_SERVER_PID" 2>/dev/null
  fi
  [ "$X11_KEEP" = 1 ] || rm -rf "$X11_DIR"
}
trap x11_cleanup EXIT

# Names the step that a failure belongs to.
x11_step() {
  X11_STEP=$1
  echo "- $1"
}

x11_fail() {
  echo "FAIL${X11_STEP:+ ($X11_STEP)}: $*" >&2
  if [ -n "$X11_PID" ] && ! kill -0 "$X11_PID" 2>/dev/null; then
    echo "(the program had ended)" >&2
  fi
  if [ -s "$X11_DIR/stderr" ]; then
    echo "--- the program's stderr (last lines) ---" >&2
    tail -n 20 "$X11_DIR/stderr" >&2
  fi
  X11_KEEP=1
  echo "screenshots, diffs and the program's output kept in $X11_DIR" >&2
  ls "$X11_DIR/shots" >&2 2>/dev/null
  exit 1
}

# Skips the test (exit 77) when a tool it needs is missing.
x11_require() {
  local tool
  for tool in Xvfb xauth xdotool mcookie; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
  done
  [ -x "${X11_PROBE:-}" ] || { echo "SKIP: no x11_probe at '${X11_PROBE:-}'" >&2; exit 77; }
}

x11_probe() {
  "$X11_PROBE" "$@"
}

# Starts the private server, with a cookie of its own, and the private font
# configuration; sets DISPLAY and XAUTHORITY for everything started after.
x11_start_server() {
  [ -n "$X11_SERVER_PID" ] && return 0
  x11_require
  local cookie number
  cookie=$(mcookie)
  xauth -q -f "$X11_DIR/server.auth" add :0 . "$cookie" 2>/dev/null ||
    x11_fail "xauth cannot write the server's cookie"
  mkfifo "$X11_DIR/displayfd"
  # The server names the display it found free on the descriptor.
  Xvfb -displayfd 3 -auth "$X11_DIR/server.auth" -screen 0 1024x768x24 -nolisten tcp \
    -noreset -dpi 96 3>"$X11_DIR/displayfd" >"$X11_DIR/xvfb.log" 2>&1 &
  X11_SERVER_PID=$!
  read -r -t "$X11_TIMEOUT" number <"$X11_DIR/displayfd" ||
    x11_fail "Xvfb did not start: $(tail -n 3 "$X11_DIR/xvfb.log")"
  export DISPLAY=":$number"
  export XAUTHORITY="$X11_DIR/client.auth"
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie" 2>/dev/null ||
    x11_fail "xauth cannot write the client's cookie"
  export FONTCONFIG_FILE="$X11_LIB_DIR/x11_fonts.conf"
  export XDG_CACHE_HOME="$X11_DIR/cache"
  # The fonts' cache made once here, not by the first program measured.
  fc-cache >/dev/null 2>&1 || true
}

# Starts a small EWMH window manager (openbox, with its default settings
# and no session manager) on the private server and waits until it has
# announced itself on the root window (_NET_SUPPORTING_WM_CHECK). Skips
# the test (77) where openbox is not installed. Without it, the server has
# no window manager, as the other tests want.
x11_start_wm() {
  command -v openbox >/dev/null || { echo "SKIP: openbox is not installed" >&2; exit 77; }
  command -v xprop >/dev/null || { echo "SKIP: xprop is not installed" >&2; exit 77; }
  x11_start_server
  [ -n "${X11_WM_PID:-}" ] && return 0
  mkdir -p "$X11_DIR/wm"
  HOME="$X11_DIR/wm" XDG_CONFIG_HOME="$X11_DIR/wm" openbox --sm-disable \
    >"$X11_DIR/wm.log" 2>&1 &
  X11_WM_PID=$!
  local deadline=$((SECONDS + X11_TIMEOUT))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    kill -0 "$X11_WM_PID" 2>/dev/null || x11_fail "openbox did not start: $(tail -n 3 "$X11_DIR/wm.log")"
    [ $SECONDS -lt $deadline ] || x11_fail "openbox did not announce itself"
    sleep 0.05
  done
}

# Where the dialog's controls are, in pixels: the dialog's units (x from
# the left, y from the bottom of a dialog 148 high) in DejaVu Sans 9 pt at
# 96 dots an inch, a character box of 7 x 15 pixels.
pixel_x() { echo $((($1 * 7 + 2) / 4)); }
pixel_y() { echo $((((148 - $1) * 15 + 4) / 8)); }
# click_control X Y CX CY (dialog units): a click at the control's left
# middle in the window $dialog.
click_control() {
  local x y
  x=$(($(pixel_x "$1") + 6))
  y=$(($(pixel_y $(($2 + $4))) + ($4 * 15 / 8) / 2))
  x11_focus "$dialog"
  xdotool mousemove --window "$dialog" "$x" "$y" click 1 || x11_fail "cannot click at $x,$y"
}

# x11_start PROGRAM [NAME=VALUE...] [-- ARG...]: starts PROGRAM on the
# private server, stdin from /dev/null, stdout and stderr to files of the
# temporary folder (so neither is a terminal), in the C.UTF-8 locale unless
# the arguments say otherwise. Sets X11_PID.
x11_start() {
  local program
  program=$(command -v -- "$1" 2>/dev/null) || x11_fail "no program '$1'"
  program=$(realpath -e -- "$program") || x11_fail "no program at '$1'"
  shift
  [ -x "$program" ] || x11_fail "'$program' is not a program"
  : "${X11_PROBE:=$(dirname "$program")/tests/tools/x11_probe}"
  x11_start_server
  x11_stop_program
  local settings=() args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    settings+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  args=("$@")
  env -u TERM -u WINDOWID LANG=C.UTF-8 "${settings[@]}" "$program" "${args[@]}" \
    </dev/null >"$X11_DIR/stdout" 2>"$X11_DIR/stderr" &
  X11_PID=$!
}

# Ends the program if it still runs (a failed test). It is this shell's
# child and has not been waited for, so its process id is still its own.
x11_stop_program() {
  [ -n "$X11_PID" ] || return 0
  if kill -0 "$X11_PID" 2>/dev/null; then
    kill -KILL "$X11_PID" 2>/dev/null
  fi
  wait "$X11_PID" 2>/dev/null
  X11_PID=""
}

# x11_wait_window [--pid P | --name TITLE]: waits for a mapped top-level
# window of the program (by default the one of x11_start, by its
# _NET_WM_PID) and sets X11_WINDOW to its id; fails after the timeout.
# (Called directly, not in $(...), so that a failure ends the test.)
x11_wait_window() {
  local how=(--pid "$X11_PID")
  [ $# -ge 2 ] && how=("$1" "$2")
  X11_WINDOW=$(x11_probe wait-window "${how[@]}" --timeout "$X11_TIMEOUT") ||
    x11_fail "no window ${how[*]} within ${X11_TIMEOUT}s"
}

# Waits until the window has drawn nothing for 200 ms.
x11_wait_painted() {
  x11_probe wait-painted "$1" --timeout "$X11_TIMEOUT" ||
    x11_fail "window $1 did not settle within ${X11_TIMEOUT}s"
}

# x11_info WINDOW KEY: one line of `x11_probe info` (title, class, pid,
# size, min, max, transient_for, state, type, mapped), without the key.
x11_info() {
  local line
  line=$(x11_probe info "$1" | grep -m1 "^$2=") || x11_fail "no '$2' for window $1"
  printf '%s\n' "${line#*=}"
}

# Gives the window the keyboard focus (there is no window manager to do it)
# and waits until the server has moved it there.
x11_focus() {
  xdotool windowfocus --sync "$1" >/dev/null 2>&1 || x11_fail "cannot focus window $1"
}

# x11_key WINDOW KEY...: presses keys (xdotool names: Tab, Return, alt+r,
# Escape...) as a keyboard does: through the XTEST extension into the
# focused window, so that programs that ignore sent events get them too.
x11_key() {
  local window=$1
  shift
  x11_focus "$window"
  xdotool key --clearmodifiers --delay 20 "$@" || x11_fail "xdotool could not press $*"
}

# x11_type WINDOW TEXT: types the text as a keyboard does.
x11_type() {
  x11_focus "$1"
  xdotool type --clearmodifiers --delay 20 -- "$2" || x11_fail "xdotool could not type '$2'"
}

# Sends WM_DELETE_WINDOW as a desktop's close button does.
x11_close() {
  x11_probe close "$1" || x11_fail "window $1 could not be closed as a desktop does"
}

x11_wait_gone() {
  x11_probe wait-gone "$1" --timeout "$X11_TIMEOUT" ||
    x11_fail "window $1 still there after ${X11_TIMEOUT}s"
}

# Waits for the program's end and sets X11_STATUS to its exit status;
# fails after the timeout.
x11_wait_exit() {
  [ -n "$X11_PID" ] || x11_fail "no program started"
  # A timer beside the program, waited for together with it; it is ended
  # with the test, not here, where it may not yet have become sleep(1).
  sleep "$X11_TIMEOUT" >/dev/null 2>&1 &
  local timer=$! ended="" status
  X11_TIMERS+=("$timer")
  wait -n -p ended "$X11_PID" "$timer"
  status=$?
  [ "$ended" = "$X11_PID" ] || x11_fail "the program did not end within ${X11_TIMEOUT}s"
  X11_PID=""
  X11_STATUS=$status
}

# x11_shot_compare NAME WINDOW: once the window has settled, compares its
# pixels with x11_reference/NAME.png (with X11_REGENERATE=1, writes that
# reference instead). A window still changing gets two more chances; the
# shot, and the difference in red, stay in the temporary folder on failure.
x11_shot_compare() {
  local name=$1 window=$2 _
  local shot="$X11_DIR/shots/$name.png" reference="$X11_REFERENCE_DIR/$name.png"
  for _ in 1 2 3; do
    x11_wait_painted "$window"
    x11_probe shot "$window" "$shot" || x11_fail "no screenshot of window $window"
    if [ "${X11_REGENERATE:-0}" = 1 ]; then
      mkdir -p "$X11_REFERENCE_DIR"
      cp "$shot" "$reference" || x11_fail "cannot write $reference"
      echo "  reference written: $reference"
      return 0
    fi
    [ -f "$reference" ] ||
      x11_fail "no reference $reference (make it with tests/e2e/x11_regenerate.sh BUILD)"
    if x11_probe compare "$shot" "$reference" --tolerance "${X11_TOLERANCE:-48}" \
      --max-differing "${X11_MAX_DIFFERING:-0.5}" --diff "$X11_DIR/shots/$name.diff.png" \
      >"$X11_DIR/shots/$name.compare.txt"; then
      return 0
    fi
  done
  cp "$reference" "$X11_DIR/shots/$name.reference.png" 2>/dev/null
  x11_fail "screenshot '$name' differs from its reference: $(cat "$X11_DIR/shots/$name.compare.txt")"
}
