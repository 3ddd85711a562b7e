#!/usr/bin/env bash
# Text sessions in a real terminal, with real programs: less in an "OS/2
# Window" shows the file, and q closes its window (quintrel reports code
# 0); sh in an "OS/2 Fullscreen" takes the whole screen, and "exit 5"
# brings the desktop back (quintrel reports 5); a resize of the terminal
# reaches a windowed session before the keys that follow it; the title a
# program sets shows on its window's frame; a windowed session goes on in a terminal too small for the dialog; Exit while a
# session runs hangs its program up.
#
# Usage: test_sessions.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_sessions.sh PROGRAM}

e2e_start "$program"
e2e_wait_for "QUINTREL"

e2e_step "less in an OS/2 Window shows the file; q closes it"
e2e_run less /etc/os-release "OS/2 Window" Yes
e2e_wait_for "PRETTY_NAME="
e2e_expect_no_text "QUINTREL"
e2e_keys q
e2e_expect_report 0
e2e_wait_gone "PRETTY_NAME="
e2e_expect_text "QUINTREL"

e2e_step "sh in an OS/2 Fullscreen takes the screen; exit 5 brings the desktop back"
e2e_run sh "" "OS/2 Fullscreen" Yes
e2e_wait_gone "QUINTREL"
e2e_type "echo hello-\$((6*7)); stty size"
e2e_keys Enter
e2e_wait_for "hello-42"
e2e_wait_for "24 80"
e2e_expect_no_text "Quintrel"
e2e_type "exit 5"
e2e_keys Enter
e2e_expect_report 5
e2e_wait_for "QUINTREL"

e2e_step "a resize of the terminal reaches a windowed session at once"
e2e_run sh "" "OS/2 Window" Yes
e2e_wait_for "# "
e2e_resize 100 30
e2e_type "stty size"
e2e_keys Enter
e2e_wait_for "27 98"
e2e_type "clear"
e2e_keys Enter
e2e_wait_gone "27 98"
# Keys right behind the resize: they must find the new size.
e2e_resize 80 24
e2e_type "stty size"
e2e_keys Enter
e2e_wait_for "21 78"

e2e_step "the title the program sets shows on the window's frame"
# Put together by printf: the typed line itself never shows the title.
e2e_type "printf '\\033]0;%s-%s\\007' shown title"
e2e_keys Enter
e2e_wait_for "shown-title"
e2e_type "exit"
e2e_keys Enter
e2e_expect_report 0
e2e_wait_for "QUINTREL"

e2e_step "a windowed session goes on in a terminal too small for the dialog"
e2e_run sh "" "OS/2 Window" Yes
e2e_wait_for "# "
e2e_resize 60 15
e2e_expect_no_text "too small"
e2e_type "stty size; echo typed >'$E2E_DIR/typed-small'"
e2e_keys Enter
e2e_wait_for "12 58"
e2e_wait_file typed-small
e2e_keys F12
e2e_wait_for "Window List"
e2e_keys Home Enter
e2e_wait_for "Terminal too small"
e2e_resize 80 24
e2e_wait_for "QUINTREL"
e2e_keys F12
e2e_wait_for "Window List"
e2e_keys End Enter
e2e_wait_for "# "
e2e_type "exit"
e2e_keys Enter
e2e_expect_report 0
e2e_wait_for "QUINTREL"

e2e_step "Exit while a session runs hangs its program up"
e2e_run sh "" "OS/2 Window" Yes
e2e_wait_for "# "
e2e_type "echo \$\$ >'$E2E_DIR/sh.pid'"
e2e_keys Enter
e2e_wait_file sh.pid
sh_pid=$(cat "$E2E_DIR/sh.pid")
e2e_keys F6
e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
  kill -0 "$sh_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$sh_pid" 2>/dev/null && e2e_fail "the session's program outlived the launcher"

e2e_pass "test_sessions"
