#!/usr/bin/env bash
# Running programs from the dialog in a real terminal: Run without a type
# rings the bell and starts nothing; a program that cannot start is shown
# in a message box that Enter closes; a program that starts and ends is
# reported by quintrel (through either start method), and the dialog stays
# usable in both programs.
#
# Usage: test_run.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_run.sh PROGRAM}
reports_ends=0
[ "$(basename "$program")" = quintrel ] && reports_ends=1

e2e_start "$program"
e2e_wait_for "QUINTREL"

e2e_step "Run without a type rings the bell"
e2e_bell_rung && e2e_fail "the bell rang before anything was done"
e2e_keys M-c
e2e_type "/bin/true"
e2e_wait_for "/bin/true"
e2e_keys M-r
e2e_wait_bell
e2e_expect_no_text "terminated"
e2e_expect_no_text "failed"

e2e_step "a program that cannot start is shown in a message box"
e2e_keys M-c
e2e_type "/nonexistent/program"
e2e_click_text "OS/2 Window"
e2e_keys M-r
e2e_wait_for "Program failed error"
e2e_keys Enter
e2e_wait_gone "Program failed error"
e2e_expect_text "/nonexistent/program"

# Start method label, program, and the code the program ends with.
runs=("DosStartSession /bin/false 1" "WinStartApp /bin/true 0")
for entry in "${runs[@]}"; do
  set -- $entry
  e2e_step "a program started through $1 ends with code $3"
  e2e_keys M-c
  e2e_type "$2"
  e2e_wait_for "$2"
  e2e_click_text "OS/2 Window"
  e2e_click_text "$1"
  e2e_keys M-r
  if [ "$reports_ends" = 1 ]; then
    e2e_wait_for "terminated with code $3"
    e2e_keys Enter
    e2e_wait_gone "terminated with code"
  fi
  e2e_expect_no_text "failed"
  e2e_expect_running
done

e2e_step "the dialog still works and Alt+E ends it"
e2e_keys M-c
e2e_type "still-usable"
e2e_wait_for "still-usable"
e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored

e2e_pass "run"
