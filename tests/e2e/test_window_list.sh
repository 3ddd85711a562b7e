#!/usr/bin/env bash
# The window list in a real terminal: with the dialog and two running text
# sessions, F12 opens the list, the arrows and Enter switch between all
# three, Alt+Esc goes on to the next, and Delete closes a session's
# program (quintrel reports its end by SIGHUP, code 129). A restored
# session window stands beside the dialog.
#
# Usage: test_window_list.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_window_list.sh PROGRAM}

# The window list's line (the screen's last line).
bottom_line() { e2e_screen | tail -n 1; }

e2e_start "$program"
e2e_wait_for "QUINTREL"

e2e_step "two sessions start behind the dialog"
e2e_run sh "" "OS/2 Window" No
e2e_wait_for "sh (1)"
e2e_run less /etc/os-release "OS/2 Window" No
e2e_wait_for "less (2)"
e2e_expect_text "QUINTREL"
e2e_expect_no_text "PRETTY_NAME="

e2e_step "F12 lists every entry; Down and Enter switch to sh"
e2e_keys F12
e2e_wait_for "Window List"
e2e_expect_text "│ Quintrel"
e2e_expect_text "│ sh (1)"
e2e_expect_text "│ less (2)"
e2e_keys Down Enter
e2e_wait_gone "Window List"
e2e_wait_for "# "
e2e_type "echo one-\$((1+1))"
e2e_keys Enter
e2e_wait_for "one-2"

e2e_step "the list switches to less, then back to the dialog"
e2e_keys F12
e2e_wait_for "Window List"
e2e_keys Down Enter
e2e_wait_for "PRETTY_NAME="
e2e_keys F12
e2e_wait_for "Window List"
e2e_keys Home Enter
e2e_wait_for "QUINTREL"
e2e_expect_no_text "PRETTY_NAME="

e2e_step "Alt+Esc goes on to the next entry, round to the dialog"
e2e_keys M-Escape
e2e_wait_for "one-2"
e2e_keys M-Escape
e2e_wait_for "PRETTY_NAME="
e2e_keys M-Escape
e2e_wait_for "QUINTREL"

e2e_step "a restored session window stands beside the dialog"
e2e_resize 160 40
e2e_keys M-Escape
e2e_wait_for "one-2"
e2e_keys M-F5
e2e_wait_for "QUINTREL"
e2e_expect_text "one-2"
e2e_keys M-F10
e2e_wait_gone "QUINTREL"
e2e_resize 80 24

e2e_step "Delete in the list closes sh; its end is reported"
e2e_keys F12
e2e_wait_for "Window List"
e2e_keys Home Down Delete
# The entry goes once the end is reported; the report waits behind the
# list until the list is put away.
e2e_wait_gone "sh (1)"
e2e_expect_text "Window List"
e2e_keys Escape
e2e_wait_gone "Window List"
e2e_expect_report 129

e2e_step "less ends with q"
e2e_keys F12
e2e_wait_for "Window List"
e2e_keys End Enter
e2e_wait_for "PRETTY_NAME="
e2e_keys q
e2e_expect_report 0
e2e_wait_for "QUINTREL"
case "$(bottom_line)" in
  *"less ("*) e2e_fail "less is still in the window list" ;;
esac

e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored
e2e_pass "test_window_list"
