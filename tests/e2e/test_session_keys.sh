#!/usr/bin/env bash
# Keys and the cursor's shape of text sessions in a real terminal: the
# function and page keys that tmux sends reach a program in a session in
# xterm's encoding (cat -v shows them); the shape that a program gives
# its cursor goes out to the terminal (DECSCUSR) while its session has the
# focus, the dialog's caret has the terminal's own shape, and the end of
# the launcher, by Exit or by a fatal signal, gives the terminal its own
# shape back.
#
# Usage: test_session_keys.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_session_keys.sh PROGRAM}

# True when what the launcher wrote to the terminal holds BYTES (printf
# escapes) after the first N bytes.
output_has() {
  tail -c +"$(($2 + 1))" "$E2E_DIR/output" | grep -qF -- "$(printf "$1")"
}

wait_output() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    output_has "$1" "${2:-0}" && return 0
    sleep 0.1
  done
  e2e_fail "the terminal never got $(printf '%q' "$(printf "$1")")"
}

output_size() {
  stat -c %s "$E2E_DIR/output"
}

e2e_start "$program"
e2e_wait_for "QUINTREL"
: >"$E2E_DIR/output"
e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$E2E_DIR/output'"

e2e_step "F1, F5, PageUp, PageDown and Shift+F12 reach cat -v as xterm sends them"
e2e_run cat -v "OS/2 Window" Yes
sleep 0.5
e2e_keys F1 F5 PPage NPage S-F12 Enter
e2e_wait_for '^[OP^[[15~^[[5~^[[6~^[[24;2~'
e2e_keys C-d
e2e_expect_report 0
e2e_wait_for "QUINTREL"

e2e_step "the program's cursor shape goes to the terminal; the dialog's is the terminal's own"
e2e_run sh "" "OS/2 Window" Yes
e2e_wait_for "# "
mark=$(output_size)
e2e_type "printf '\\033[4 q'"
e2e_keys Enter
wait_output '\033[4 q' "$mark"
mark=$(output_size)
e2e_type "exit 3"
e2e_keys Enter
e2e_expect_report 3
e2e_wait_for "QUINTREL"
e2e_keys M-c  # Clear: the caret in the Program field
wait_output '\033[0 q' "$mark"

e2e_step "the end gives the terminal its own shape back"
mark=$(output_size)
e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored
wait_output '\033[2 q' "$mark"

e2e_step "a fatal signal, too, gives the terminal its own shape back"
e2e_start "$program"
e2e_wait_for "QUINTREL"
: >"$E2E_DIR/output"
e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$E2E_DIR/output'"
e2e_run sh "" "OS/2 Window" Yes
e2e_wait_for "# "
e2e_type "printf '\\033[6 q'"
e2e_keys Enter
wait_output '\033[6 q'
mark=$(output_size)
kill -TERM "$(e2e_pid)"
e2e_wait_for "e2e: shell after the program"
wait_output '\033[2 q' "$mark"

e2e_pass "test_session_keys"
