#!/usr/bin/env bash
# The signal keys and pastes in a real terminal. In bash in an "OS/2
# Window", Ctrl+C interrupts `sleep`, Ctrl+Z stops it (jobs shows it, fg
# brings it back) and Ctrl+backslash quits it, all by the session's own
# terminal, while the launcher runs on; a paste of two lines runs two
# commands; F6 and F12 reach a program through the window list. In the
# dialog Ctrl+Z and Ctrl+backslash do nothing, a selection in an entry field
# is copied with Ctrl+Insert and pasted with Shift+Insert, and Ctrl+C ends
# the launcher with exit status 0, the terminal given back and the sessions
# hung up.
#
# Usage: test_keys_and_pastes.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_keys_and_pastes.sh PROGRAM}

# The process of PROGRAM stopped by a signal (ps shows "T")?
launcher_stopped() {
  [[ "$(ps -o stat= -p "$(e2e_pid)" 2>/dev/null)" == T* ]]
}

e2e_start "$program"
e2e_wait_for "QUINTREL"

e2e_step "bash in an OS/2 Window: Ctrl+C interrupts sleep, the launcher runs on"
e2e_run bash "--norc --noprofile" "OS/2 Window" Yes
e2e_wait_for "bash-"
e2e_type "PS1='e2e> '"
e2e_keys Enter
e2e_wait_for "e2e> "
e2e_type "sleep 100; echo slept-\$((1+1))"
e2e_keys Enter
sleep 0.5
e2e_keys C-c
e2e_type "echo after-interrupt-\$((6*7))"
e2e_keys Enter
e2e_wait_for "after-interrupt-42"
e2e_expect_no_text "slept-2"
e2e_expect_running

e2e_step "Ctrl+Z stops sleep: jobs shows it stopped, fg and Ctrl+C end it"
e2e_type "clear"
e2e_keys Enter
e2e_type "sleep 100"
e2e_keys Enter
sleep 0.5
e2e_keys C-z
e2e_wait_for "Stopped"
e2e_type "clear; jobs; echo listed-\$((4*4))"
e2e_keys Enter
e2e_wait_for "listed-16"
e2e_expect_text "Stopped"
e2e_expect_text "sleep 100"
e2e_type "fg"
e2e_keys Enter
sleep 0.5
e2e_keys C-c
e2e_type "clear; jobs; echo no-jobs-\$((2+3))"
e2e_keys Enter
e2e_wait_for "no-jobs-5"
e2e_expect_no_text "Stopped"
e2e_expect_running
launcher_stopped && e2e_fail "the launcher itself was stopped"

e2e_step "Ctrl+backslash quits sleep"
e2e_type "sleep 100"
e2e_keys Enter
sleep 0.5
e2e_keys 'C-\'
e2e_wait_for "Quit"
e2e_expect_running

e2e_step "a paste of two lines runs two commands"
e2e_type "clear"
e2e_keys Enter
e2e_wait_gone "Quit"
# Run as one line ("A=7 echo ...") the second would print sum-0.
e2e_paste $'A=7\necho sum-$((A*6))\n'
e2e_keys Enter
e2e_wait_for "sum-42"
e2e_expect_no_text "sum-0"
e2e_type "exit"
e2e_keys Enter
e2e_expect_report 0
e2e_wait_for "QUINTREL"

e2e_step "F6 and F12 reach cat -v through the window list"
e2e_run cat -v "OS/2 Window" Yes
sleep 0.5
e2e_keys F12
e2e_wait_for "Window List"
e2e_keys F6
e2e_wait_gone "Window List"
e2e_keys F12
e2e_wait_for "Window List"
e2e_keys F12
e2e_wait_gone "Window List"
e2e_keys Enter
e2e_wait_for '^[[17~^[[24~'
e2e_keys C-d
e2e_expect_report 0
e2e_wait_for "QUINTREL"

e2e_step "in the dialog Ctrl+Z and Ctrl+backslash do nothing"
e2e_keys M-c
e2e_keys C-z 'C-\'
e2e_type "still-here"
e2e_wait_for "still-here"
e2e_expect_running
launcher_stopped && e2e_fail "Ctrl+Z stopped the launcher"

e2e_step "an entry field's selection: Ctrl+Insert copies it, Shift+Insert pastes it in the next field"
e2e_keys S-Left S-Left S-Left S-Left C-IC
e2e_keys Tab S-IC
e2e_type "-pasted"
e2e_wait_for "here-pasted"
e2e_expect_no_text "still-here-pasted"
e2e_expect_text "still-here"

e2e_step "Ctrl+C in the dialog ends the launcher; a session's program is hung up"
e2e_run sleep 314159 "OS/2 Window" No
sleeper=""
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
  sleeper=$(pgrep -P "$(e2e_pid)" -x sleep) && break
  sleep 0.1
done
[ -n "$sleeper" ] || e2e_fail "the session's sleep never started"
e2e_keys C-c
e2e_expect_exit 0
e2e_expect_terminal_restored
e2e_wait_process_gone "$sleeper"

e2e_step "Ctrl+C in a terminal too small for the dialog ends the launcher too"
e2e_start "$program"
e2e_wait_for "QUINTREL"
e2e_resize 60 20
e2e_wait_for "Ctrl+C: quit"
e2e_keys C-c
e2e_expect_exit 0
e2e_expect_terminal_restored

e2e_pass "test_keys_and_pastes"
