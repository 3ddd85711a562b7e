#!/usr/bin/env bash
# Graphical programs' own windows on an X desktop with a window manager
# (a private Xvfb, openbox): started as "Presentation Manager" with
# Foreground Yes, the program's window becomes the active one; with No the
# dialog stays active; the window list (F12) switches to a program's
# window, and its Close asks that window to close, so that the program
# ends and quintrel reports its end (quintrel-silent shows no box).
#
# Usage: test_x11_programs.sh PROGRAM
source "$(dirname "$0")/x11_lib.sh"
program=${1:?usage: test_x11_programs.sh PROGRAM}
reports_ends=0
[ "$(basename "$program")" = quintrel ] && reports_ends=1
command -v xterm >/dev/null || { echo "SKIP: xterm is not installed" >&2; exit 77; }
xterm_path=$(command -v xterm)

# wait_window NAME [EXCEPT]: waits for a visible window titled NAME
# exactly (not EXCEPT) and sets X11_WINDOW. Under a window manager a
# window may be framed before x11_wait_window looks: xdotool searches the
# whole tree.
wait_window() {
  local deadline=$((SECONDS + X11_TIMEOUT)) found
  for (( ; ; )); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${2:-none}" | head -n 1)
    [ -n "$found" ] && break
    [ $SECONDS -lt $deadline ] || x11_fail "no window '$1' within ${X11_TIMEOUT}s"
    sleep 0.05
  done
  X11_WINDOW=$found
}
active_window() {
  xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'
}
# Waits until the active window is $1 (a window id in decimal).
wait_active() {
  local deadline=$((SECONDS + X11_TIMEOUT)) wanted
  wanted=$(printf '0x%x' "$1")
  until [ "$(active_window)" = "$wanted" ]; do
    [ $SECONDS -lt $deadline ] || x11_fail "active window $(active_window), expected $wanted ($2)"
    sleep 0.05
  done
}
# Fills the form for xterm titled $1 and runs it, as a Presentation
# Manager program with Foreground $2 (Yes or No) through $3.
run_xterm() {
  x11_key "$dialog" Escape
  x11_type "$dialog" "$xterm_path"
  x11_key "$dialog" Tab
  x11_type "$dialog" "-title $1 -e sleep 600"
  click_control 181 126 103 10 # Presentation Manager
  if [ "$2" = Yes ]; then click_control 225 31 29 10; else click_control 187 31 24 10; fi
  if [ "$3" = DosStartSession ]; then click_control 11 31 81 10; else click_control 97 31 65 10; fi
  x11_key "$dialog" alt+r
}
# Opens the window list from the dialog and sets $popup.
open_window_list() {
  x11_key "$dialog" F12
  wait_window "Window List"
  popup=$X11_WINDOW
}

# The probe beside the program, as x11_start finds it (the server starts first).
: "${X11_PROBE:=$(dirname "$(realpath -e -- "$program")")/tests/tools/x11_probe}"
x11_start_wm
x11_start "$program" QUINTREL_DISPLAY=x11
wait_window QUINTREL
dialog=$X11_WINDOW
wait_active "$dialog" "the dialog at the start"

x11_step "Foreground Yes: the program's window becomes the active one"
run_xterm xprog-front Yes DosStartSession
wait_window xprog-front
front=$X11_WINDOW
wait_active "$front" "the foreground program"

x11_step "Foreground No: the dialog stays the active window"
run_xterm xprog-back No WinStartApp
wait_window xprog-back
back=$X11_WINDOW
back_pid=$(x11_info "$back" pid)
# However the window manager placed the new window, the dialog has the
# keyboard again once the new window is up.
wait_active "$dialog" "the dialog after a background start"
sleep 0.5
[ "$(active_window)" = "$(printf '0x%x' "$dialog")" ] ||
  x11_fail "the background program took the keyboard: $(active_window)"

x11_step "the window list switches to the program's window"
open_window_list
# The entries, oldest first: quintrel, the foreground xterm, the background one.
x11_key "$popup" End Return
x11_wait_gone "$popup"
wait_active "$back" "the program switched to"

x11_step "the window list's Close asks its window to close; the end is reported"
x11_focus "$dialog"
open_window_list
x11_key "$popup" End Delete
x11_wait_gone "$back"
deadline=$((SECONDS + X11_TIMEOUT))
while kill -0 "$back_pid" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || x11_fail "the closed program still runs"
  sleep 0.05
done
# The list stays open after a Close; Escape puts it away.
x11_key "$popup" Escape
x11_wait_gone "$popup"
if [ "$reports_ends" = 1 ]; then
  wait_window Quintrel "$dialog"
  box=$X11_WINDOW
  x11_key "$box" Return
  x11_wait_gone "$box"
fi

x11_step "the launcher ends; the foreground program is ended by the test"
kill "$(x11_info "$front" pid)" 2>/dev/null
x11_close "$dialog"
x11_wait_exit
[ "$X11_STATUS" = 0 ] || x11_fail "exit status $X11_STATUS"
echo "PASS"
