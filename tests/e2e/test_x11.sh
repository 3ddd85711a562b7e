#!/usr/bin/env bash
# The dialog as a window of an X desktop (a private Xvfb, no window
# manager, DejaVu Sans only): mapped with the dialog's title, its class and
# process, at the size of its template's dialog units in the font's
# character box and no other size; typing, a click on a choice and Alt+R
# start a program; quintrel reports its end in a box that stands over the
# dialog and that Enter closes (quintrel-silent shows none); Escape clears
# the form; the desktop's close button ends the program as Exit does. The
# dialog and the box are compared with kept pictures.
#
# Usage: test_x11.sh PROGRAM
source "$(dirname "$0")/x11_lib.sh"
program=${1:?usage: test_x11.sh PROGRAM}
reports_ends=0
[ "$(basename "$program")" = quintrel ] && reports_ends=1

x11_step "QUINTREL_DISPLAY=x11 maps the dialog as an X window"
x11_start "$program" QUINTREL_DISPLAY=x11
x11_wait_window
dialog=$X11_WINDOW
[ "$(x11_info "$dialog" title)" = QUINTREL ] || x11_fail "title: $(x11_info "$dialog" title)"
[ "$(x11_info "$dialog" class)" = "$(basename "$program"),Quintrel" ] ||
  x11_fail "class: $(x11_info "$dialog" class)"
[ "$(x11_info "$dialog" pid)" = "$X11_PID" ] || x11_fail "pid: $(x11_info "$dialog" pid)"
# 299 x 148 dialog units: 523.25 x 277.5 pixels, rounded.
for key in size min max; do
  [ "$(x11_info "$dialog" "$key")" = 523x278 ] ||
    x11_fail "$key: $(x11_info "$dialog" "$key"), expected 523x278"
done
x11_shot_compare dialog "$dialog"

x11_step "a program typed in, a type chosen, Alt+R starts it"
x11_type "$dialog" "/bin/sh"
x11_key "$dialog" Tab
x11_type "$dialog" "-c 'exit 7'"
click_control 181 116 93 10 # OS/2 Window
click_control 11 31 81 10   # DosStartSession
x11_shot_compare filled "$dialog"
x11_key "$dialog" alt+r

if [ "$reports_ends" = 1 ]; then
  x11_step "its end is reported in a box over the dialog, closed by Enter"
  x11_wait_window --name Quintrel
  box=$X11_WINDOW
  [ "$box" != "$dialog" ] || x11_fail "no box: the dialog's window was found"
  [ "$(x11_info "$box" transient_for)" = "$dialog" ] ||
    x11_fail "the box is not over the dialog: transient_for $(x11_info "$box" transient_for)"
  x11_shot_compare report "$box"
  x11_key "$box" Return
  x11_wait_gone "$box"
fi

x11_step "Escape clears the form"
x11_key "$dialog" Escape
x11_shot_compare cleared "$dialog"

x11_step "the desktop's close button ends the program as Exit does"
x11_close "$dialog"
x11_wait_exit
[ "$X11_STATUS" = 0 ] || x11_fail "exit status $X11_STATUS after the close button"
[ -s "$X11_DIR/stderr" ] && x11_fail "standard error: $(head -n 5 "$X11_DIR/stderr")"
echo "PASS"
