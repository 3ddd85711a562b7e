#!/usr/bin/env bash
# Text sessions as windows of an X desktop (a private Xvfb with openbox):
# less started as "OS/2 Window" opens a window of its own, titled with the
# program, of 80 x 25 cells of the grid's font and sized by the user in
# whole cells, that shows the file; q ends it, its window closes and the
# end is reported. bash in "OS/2 Fullscreen" covers the screen, the
# window list leaves it and switches back to it, and its exit code is
# reported. The desktop's close button of a session window
# hangs its program up. The pictures are compared with kept references;
# one of the whole desktop (the dialog, a session, a report) is kept too.
# quintrel-silent reports no ends: its windows only close.
#
# Usage: test_x11_sessions.sh PROGRAM
source "$(dirname "$0")/x11_lib.sh"
program=$(realpath -e -- "${1:?usage: test_x11_sessions.sh PROGRAM}") || exit 2
reports_ends=0
[ "$(basename "$program")" = quintrel ] && reports_ends=1

# The report of a program's end (quintrel's): compared with NAME, closed.
report_box() { # NAME
  [ "$reports_ends" = 1 ] || return 0
  x11_wait_window --name Quintrel
  local box=$X11_WINDOW
  [ -n "$1" ] && x11_shot_compare "$1" "$box"
  x11_key "$box" Return
  x11_wait_gone "$box"
}
root_window() { xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p'; }

# Starts PROGRAM with PARAMETERS in the type at (x, y) of the dialog.
start_in_dialog() { # PROGRAM PARAMETERS TYPE_X TYPE_Y
  x11_key "$dialog" Escape
  x11_type "$dialog" "$1"
  x11_key "$dialog" Tab
  x11_type "$dialog" "$2"
  click_control "$3" "$4" 93 10
  x11_key "$dialog" alt+r
}

# A file whose text does not depend on the machine.
text="$X11_DIR/release.txt"
cat >"$text" <<'EOF'
PRETTY_NAME="Quintrel Test Linux 1.0"
NAME="Quintrel Test Linux"
VERSION_ID="1.0"
VERSION="1.0 (sessions)"
ID=quintrel
HOME_URL="https://example.org/"
Grüße, 日本語, e + ◌́ = é
EOF

# The probe beside the program, known before the server starts.
: "${X11_PROBE:=$(dirname "$program")/tests/tools/x11_probe}"
x11_start_wm
x11_step "the dialog shows"
# Started in the temporary folder, where the programs start too: less
# names the file as it was given, the same on every machine.
cd "$X11_DIR" || x11_fail "no temporary folder"
x11_start "$program" QUINTREL_DISPLAY=x11 LESSSECURE=1 LESSHISTFILE=- LESS=
x11_wait_window --name QUINTREL
dialog=$X11_WINDOW

x11_step "less in an OS/2 Window opens a window of 80 x 25 cells titled with it"
start_in_dialog less "$(basename "$text")" 181 116
x11_wait_window --name less
session=$X11_WINDOW
min=$(x11_info "$session" min)
cell_cx=$((${min%x*} / 20))
cell_cy=$((${min#*x} / 4))
[ "$cell_cx" -gt 0 ] && [ "$cell_cy" -gt 0 ] || x11_fail "no grid in the size hints: min $min"
[ "$(x11_info "$session" size)" = "$((80 * cell_cx))x$((25 * cell_cy))" ] ||
  x11_fail "size $(x11_info "$session" size), expected 80 x 25 cells of ${cell_cx}x$cell_cy"
[ "$(x11_info "$session" max)" = none ] || x11_fail "not sizable: max $(x11_info "$session" max)"
[ "$(x11_info "$session" pid)" = "$X11_PID" ] || x11_fail "pid: $(x11_info "$session" pid)"
x11_shot_compare session_less "$session"

x11_step "sized by the user, the program shows the file at the new size"
xdotool windowsize --sync "$session" $((60 * cell_cx)) $((12 * cell_cy)) ||
  x11_fail "cannot size the window"
x11_shot_compare session_less_sized "$session"

x11_step "a drag shows its selection while the button is held; a click puts it away"
x11_wait_painted "$session"
cell_pixel() { # X Y: the colour of the top-left pixel of the session's cell (X, Y)
  x11_probe pixel "$session" $(($1 * cell_cx)) $(($2 * cell_cy))
}
pixel_becomes() { # X Y TEST COLOUR: waits until the cell's pixel is (TEST =) or is not (!=) COLOUR
  local deadline=$((SECONDS + X11_TIMEOUT)) now
  while now=$(cell_pixel "$1" "$2") && ! [ "$now" "$3" "$4" ]; do
    [ $SECONDS -lt $deadline ] || x11_fail "cell $1,$2 stays $now (want $3 $4)"
    sleep 0.05
  done
}
plain=$(cell_pixel 5 0)
xdotool mousemove --window "$session" $((2 * cell_cx + 1)) 1 mousedown 1 ||
  x11_fail "cannot press the button"
xdotool mousemove --window "$session" $((8 * cell_cx + 1)) 1 || x11_fail "cannot move the mouse"
pixel_becomes 5 0 != "$plain"
xdotool mouseup 1 || x11_fail "cannot release the button"
xdotool click 1 || x11_fail "cannot click"
pixel_becomes 5 0 = "$plain"

if [ "$reports_ends" = 1 ]; then
  x11_step "the desktop with the dialog, a session and a report"
  # A second session ends at once: its report stands over the dialog.
  start_in_dialog /bin/sh "-c 'exit 3'" 181 116
  x11_wait_window --name Quintrel
  box=$X11_WINDOW
  x11_wait_painted "$box"
  x11_wait_painted "$session"
  x11_shot_compare desktop "$(root_window)"
  x11_key "$box" Return
  x11_wait_gone "$box"
fi

x11_step "q ends less: its window closes and the end is reported (0)"
x11_key "$session" q
x11_wait_gone "$session"
report_box session_report0

x11_step "bash in OS/2 Fullscreen covers the screen; exit 5 is reported"
start_in_dialog bash "--norc --noprofile" 181 106
x11_wait_window --name bash
full=$X11_WINDOW
[ "$(x11_info "$full" size)" = 1024x768 ] || x11_fail "size $(x11_info "$full" size), not the screen's"
case "$(x11_info "$full" state)" in
  *_NET_WM_STATE_FULLSCREEN*) ;;
  *) x11_fail "state: $(x11_info "$full" state)" ;;
esac
x11_step "the window list leaves the full-screen session and switches back to it"
active_is() { # WINDOW: waits until the desktop's active window is WINDOW
  local want deadline=$((SECONDS + X11_TIMEOUT))
  want=$(printf '0x%x' "$1")
  until xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -q "# $want\$"; do
    [ $SECONDS -lt $deadline ] || x11_fail "active: $(xprop -root _NET_ACTIVE_WINDOW), not $want"
    sleep 0.05
  done
}
x11_key "$full" ctrl+Escape
x11_wait_window --name "Window List"
xdotool key --clearmodifiers Home Return
active_is "$dialog"
x11_key "$dialog" ctrl+Escape
x11_wait_window --name "Window List"
xdotool key --clearmodifiers End Return
active_is "$full"
x11_type "$full" "exit 5"
x11_key "$full" Return
x11_wait_gone "$full"
report_box session_report5

x11_step "the close button of a session window hangs its program up"
start_in_dialog bash "--norc --noprofile" 181 116
x11_wait_window --name bash
session=$X11_WINDOW
x11_wait_painted "$session"
x11_close "$session"
x11_wait_gone "$session"
report_box ""

x11_step "the dialog's close ends quintrel"
x11_close "$dialog"
x11_wait_exit
[ "$X11_STATUS" = 0 ] || x11_fail "exit status $X11_STATUS"
echo "PASS"
