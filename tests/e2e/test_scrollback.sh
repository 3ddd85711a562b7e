#!/usr/bin/env bash
# A session's view scrolled back and its text copied, in a real terminal:
# in sh in an "OS/2 Window", `seq 1 300` and Shift+PageUp show earlier
# lines with the view's place at the top right, a typed key brings the
# view back to the bottom; a drag of the mouse over "299" copies it, into
# the terminal's clipboard (OSC 52, for xterm-256color) and into the
# launcher's, which Shift+Insert pastes into the shell's command line.
#
# Usage: test_scrollback.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_scrollback.sh PROGRAM}

# The first button pressed at one cell and released at another (from 0),
# as the terminal reports them (SGR).
drag() {
  e2e_tmux send-keys -t "$E2E_TARGET" -l -- $'\e'"[<0;$(($1 + 1));$(($2 + 1))M"
  e2e_tmux send-keys -t "$E2E_TARGET" -l -- $'\e'"[<0;$(($3 + 1));$(($4 + 1))m"
}

e2e_start "$program"
e2e_wait_for "QUINTREL"
: >"$E2E_DIR/output"
e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$E2E_DIR/output'"

e2e_step "seq 1 300 in sh in an OS/2 Window; Shift+PageUp shows earlier lines"
e2e_run sh "" "OS/2 Window" Yes
e2e_wait_for "# "
e2e_type "seq 1 300"
e2e_keys Enter
e2e_wait_for "│300 "
e2e_expect_no_text "│261 "
e2e_keys S-PPage
e2e_wait_for "│261 "
e2e_expect_text "[20/281]│"
e2e_expect_no_text "│300 "
e2e_keys S-PPage
e2e_wait_for "│241 "
e2e_keys S-NPage
e2e_wait_for "│261 "

e2e_step "a key typed to the program brings the view back to the bottom"
e2e_type "x"
e2e_wait_for "│300 "
e2e_wait_for "│# x"
e2e_expect_no_text "[20/281]"
e2e_keys BSpace
e2e_wait_gone "│# x"

e2e_step "a drag over 299 copies it: OSC 52 to the terminal, Shift+Insert pastes it"
place=$(e2e_find "│299 ") || exit 1
set -- $place
drag $(($1 + 1)) "$2" $(($1 + 3)) "$2"
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
  grep -qF -- $'\e]52;c;Mjk5\a' "$E2E_DIR/output" && break
  sleep 0.1
done
grep -qF -- $'\e]52;c;Mjk5\a' "$E2E_DIR/output" || e2e_fail "no OSC 52 with 299 reached the terminal"
e2e_keys S-IC
e2e_wait_for "│# 299"
e2e_keys BSpace BSpace BSpace
e2e_wait_gone "│# 299"
e2e_type "exit"
e2e_keys Enter
e2e_expect_report 0
e2e_wait_for "QUINTREL"

e2e_pass "the view scrolls back and its text is copied"
