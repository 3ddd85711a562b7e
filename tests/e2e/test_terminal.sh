#!/usr/bin/env bash
# The program and its terminal: a fatal signal gives the terminal back and
# the exit status tells the signal; a terminal too small shows a notice and
# the dialog comes back when it is large enough again; a terminal that
# goes away ends the program instead of leaving it spinning; NO_COLOR shows every
# text without colour; a terminal that is not UTF-8 gets ASCII lines; keys
# and clicks work under the terminal description that tmux itself offers;
# a terminal that cannot place the cursor is refused, and without any
# terminal the program says so instead of drawing nowhere; no key reaches
# a dialog that the notice "Terminal too small" hides.
#
# Usage: test_terminal.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_terminal.sh PROGRAM}

dialog_texts=(
  "QUINTREL" "Program" "Parameters" "Startup Directory" "Environment Variables"
  "Type" "Presentation Manager" "OS/2 Window" "OS/2 Fullscreen" "DOS Window"
  "DOS Fullscreen" "Windows Seamless" "Windows FullScreen"
  "Foreground" "No" "Yes" "DosStartSession" "WinStartApp" "Run" "Clear" "Exit"
)

expect_every_text() {
  local text
  for text in "${dialog_texts[@]}"; do
    e2e_expect_text "$text"
  done
}

# Signal name and the exit status of a shell whose child died of it.
fatal_signals=("TERM 143" "HUP 129" "INT 130" "QUIT 131")
for entry in "${fatal_signals[@]}"; do
  set -- $entry
  e2e_step "SIG$1 while the dialog runs"
  e2e_start "$program"
  e2e_wait_for "QUINTREL"
  kill -s "$1" "$(e2e_pid)" || e2e_fail "could not send SIG$1"
  e2e_expect_exit "$2"
  e2e_expect_terminal_restored
done

e2e_step "a terminal that goes away ends the program, even with SIGHUP ignored"
E2E_IGNORE_HANGUP=1 e2e_start "$program"
e2e_wait_for "QUINTREL"
pid=$(e2e_pid)
e2e_close_terminal
e2e_wait_process_gone "$pid"

e2e_step "a terminal too small, then large enough again"
e2e_start "$program"
e2e_wait_for "QUINTREL"
e2e_keys M-c
e2e_type "resize-probe"
e2e_wait_for "resize-probe"
e2e_resize 60 20
e2e_wait_for "too small"
e2e_expect_no_text "QUINTREL"
e2e_resize 80 24
e2e_wait_for "QUINTREL"
e2e_expect_no_text "too small"
expect_every_text
e2e_expect_text "resize-probe"
e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored

e2e_step "NO_COLOR shows every text without colour"
e2e_start "$program" NO_COLOR=1
e2e_wait_for "QUINTREL"
expect_every_text
# A colour is an SGR parameter 30-37 or 40-47 (or 38/48 for more colours);
# 39 and 49 only reset to the default colours.
if e2e_screen_attributes | grep -qE $'\e\\[([0-9]+;)*(3[0-8]|4[0-8])(;[0-9]+)*m'; then
  e2e_fail "colours on the screen although NO_COLOR is set"
fi
e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored

e2e_step "a terminal that is not UTF-8 gets ASCII only"
e2e_start "$program" LANG=C
e2e_wait_for "QUINTREL"
expect_every_text
if e2e_screen | LC_ALL=C grep -q $'[\x80-\xff]'; then
  e2e_fail "characters outside ASCII on a terminal that is not UTF-8"
fi
e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored

e2e_step "TERM=screen-256color: keys and the older mouse reports"
e2e_start "$program" TERM=screen-256color
e2e_wait_for "QUINTREL"
e2e_keys M-c
e2e_type "screen-probe"
e2e_wait_for "screen-probe"
e2e_keys Home
e2e_type "<"
e2e_keys End
e2e_type ">"
e2e_wait_for "<screen-probe>"
E2E_MOUSE=x10 e2e_click_text "Clear"
e2e_wait_gone "screen-probe"
e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored

e2e_step "a terminal that cannot place the cursor is refused, like an unknown one"
for term in dumb quintrel-no-such-terminal; do
  e2e_start "$program" TERM=$term
  e2e_expect_exit 1
  e2e_expect_text "terminal type \"$term\""
  e2e_expect_no_text "QUINTREL"
  e2e_expect_terminal_restored
done

e2e_step "a terminal too small lets no key reach the hidden dialog"
e2e_start "$program"
e2e_wait_for "QUINTREL"
e2e_resize 60 20
e2e_wait_for "too small"
e2e_keys M-e
e2e_type "hidden"
e2e_keys Enter Escape
# The keys must arrive while the notice is up: give the program a moment
# to read them before the terminal grows again.
sleep 0.5
e2e_resize 80 24
e2e_wait_for "QUINTREL"
e2e_expect_running
e2e_expect_no_text "hidden"
e2e_keys M-e
e2e_expect_exit 0

e2e_step "without a terminal the program says so and ends"
status=0
timeout "$E2E_TIMEOUT" setsid -w "$(realpath "$program")" </dev/null >/dev/null 2>"$E2E_DIR/stderr" ||
  status=$?
[ "$status" = 1 ] || e2e_fail "exit status $status without a terminal, expected 1"
grep -q "no terminal" "$E2E_DIR/stderr" ||
  e2e_fail "no clear message without a terminal: '$(cat "$E2E_DIR/stderr")'"

e2e_pass "terminal"
