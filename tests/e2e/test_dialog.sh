#!/usr/bin/env bash
# The launcher dialog in a real terminal: every text shows, the window list
# names the program, typing reaches the Program field up to its limit,
# Escape, Alt+C and a click on "Clear" clear the form, Alt+E ends the
# program with status 0 and gives the terminal back.
#
# Usage: test_dialog.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_dialog.sh PROGRAM}

dialog_texts=(
  "QUINTREL" "Program" "Parameters" "Startup Directory" "Environment Variables"
  "Type" "Presentation Manager" "OS/2 Window" "OS/2 Fullscreen" "DOS Window"
  "DOS Fullscreen" "Windows Seamless" "Windows FullScreen"
  "Foreground" "No" "Yes" "DosStartSession" "WinStartApp" "Run" "Clear" "Exit"
)

e2e_start "$program"

e2e_step "every text of the dialog"
e2e_wait_for "QUINTREL"
for text in "${dialog_texts[@]}"; do
  e2e_expect_text "$text"
done
e2e_expect_no_text "~"

e2e_step "the window list on the bottom line"
bottom=$(e2e_screen | sed -n 24p)
[[ "$bottom" == *Quintrel* ]] || e2e_fail "the bottom line '$bottom' does not name Quintrel"

e2e_step "Alt+C clears and puts the focus in the Program field"
e2e_keys M-c
e2e_type "alt-c-probe"
e2e_wait_for "alt-c-probe"
e2e_keys M-c
e2e_wait_gone "alt-c-probe"

e2e_step "typing shows in the Program field"
e2e_type "first-probe"
e2e_wait_for "first-probe"

e2e_step "Escape clears the form and does not end the program"
e2e_keys Escape
e2e_wait_gone "first-probe"
e2e_expect_text "QUINTREL"
e2e_expect_running

e2e_step "the Program field holds 256 characters"
# 246 letters and a 10-character mark end at character 256; the 44 that
# follow must be refused. Keys are handled in order: once Home has shown
# the start of the text, every character before it has been handled.
e2e_keys M-c
e2e_type "$(printf 'a%.0s' {1..246})<END256_OK"
e2e_wait_for "<END256_OK"
e2e_type "$(printf '%%%.0s' {1..44})"
e2e_keys Home
e2e_wait_gone "<END256_OK"
e2e_expect_text "aaaaaaaaaa"
e2e_keys End
e2e_wait_for "<END256_OK"
e2e_expect_no_text "%"
e2e_keys Escape
e2e_wait_gone "aaaaaaaaaa"

e2e_step "a click on Clear clears"
e2e_keys M-c
e2e_type "mouse-probe"
e2e_wait_for "mouse-probe"
e2e_click_text "Clear"
e2e_wait_gone "mouse-probe"
e2e_expect_running

e2e_step "Alt+E ends the program with status 0"
e2e_keys M-e
e2e_expect_exit 0

e2e_step "the terminal is given back"
e2e_expect_terminal_restored
e2e_expect_no_text "QUINTREL"

e2e_pass "dialog"
