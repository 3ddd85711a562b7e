#!/usr/bin/env bash
# What a user types lands where it is typed: after Alt+R, and after a box
# closes, the next letters go into the field the user was typing in; a box
# that arrives in the middle of a word leaves the rest of the word to the
# field (quintrel); DosStartSession with a startup directory that does not
# exist starts nothing; Escape leaves one button checked in each group;
# wide characters stand aligned; the window list numbers copies of one
# program and counts the entries it has no room for.
#
# Usage: test_typing.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_typing.sh PROGRAM}
reports_ends=0
[ "$(basename "$program")" = quintrel ] && reports_ends=1

# Types TEXT one character at a time, as a person would.
type_slowly() {
  local text=$1 i
  for ((i = 0; i < ${#text}; i++)); do
    e2e_type "${text:i:1}"
    sleep 0.1
  done
}

# The display width of ROW's text up to its last "│": the dialog's right
# border stands at the same column in every row.
border_column() {
  local line
  line=$(e2e_screen | sed -n "$(($1 + 1))p")
  printf '%s' "${line%│*}" | wc -L
}

e2e_start "$program"
e2e_wait_for "QUINTREL"

e2e_step "after Alt+R the letters are text, not commands"
e2e_keys M-c
e2e_type "sl"
e2e_keys M-r
e2e_wait_bell
e2e_type "eep"
e2e_wait_for "sleep"
e2e_expect_running
e2e_keys Enter
e2e_expect_no_text "failed"

e2e_step "after a failed start's box closes the letters go to Program again"
e2e_keys M-c Tab Tab Tab Tab Space BTab BTab BTab BTab
e2e_type "/nonexistent/x"
e2e_wait_for "/nonexistent/x"
e2e_keys M-r
e2e_wait_for "Program failed error 0x0002"
e2e_keys Enter
e2e_wait_gone "Program failed error"
e2e_type "yz"
e2e_wait_for "/nonexistent/xyz"

e2e_step "DosStartSession with a startup directory that does not exist starts nothing"
e2e_keys M-c
e2e_type "/bin/true"
e2e_keys Tab Tab
e2e_type 'C:\nonexistent'
e2e_keys Tab Tab Space
e2e_wait_for "(•) Presentation Manager"
e2e_keys M-r
e2e_wait_for "Program failed error 0x0003"
e2e_expect_no_text "terminated"
e2e_keys Enter
e2e_wait_gone "Program failed error"
e2e_expect_no_text "true ("

if [ "$reports_ends" = 1 ]; then
  e2e_step "a report that arrives while a word is typed leaves the word whole"
  e2e_keys M-c
  e2e_type "sleep"
  e2e_keys Tab
  e2e_type "1"
  e2e_keys Tab Tab Tab Space
  e2e_wait_for "(•) Presentation Manager"
  # Run, then on to Startup Directory to type while the program runs.
  e2e_keys M-r BTab BTab
  type_slowly "/usr/bin/sleep/more/letters"
  e2e_wait_for "terminated with code 0"
  e2e_keys Enter
  e2e_wait_gone "terminated with code"
  e2e_expect_text "/usr/bin/sleep/more/letters"
  e2e_type "!"
  e2e_wait_for "more/letters!"
fi

e2e_step "Escape leaves one button checked in each group"
e2e_keys M-c
e2e_click_text "WinStartApp"
e2e_click_text "Yes"
e2e_wait_for "(•) WinStartApp"
e2e_wait_for "(•) Yes"
e2e_keys Escape
e2e_wait_for "(•) DosStartSession  ( ) WinStartApp"
e2e_wait_for "(•) No"
e2e_expect_text "( ) Yes"

e2e_step "wide characters in Parameters stand aligned"
e2e_keys M-c Tab
e2e_type "日本語 x"
e2e_wait_for "日本語 x"
set -- $(e2e_find "日本語 x")
wide_row=$2
set -- $(e2e_find "Program")
[ "$(border_column "$wide_row")" = "$(border_column "$2")" ] ||
  e2e_fail "the right border moved in the row of the wide characters"

e2e_step "the window list numbers copies of one program and counts those left out"
e2e_keys M-c
e2e_type "sleep"
e2e_keys Tab
e2e_type "20"
e2e_keys Tab Tab Tab Space BTab BTab BTab BTab
e2e_wait_for "(•) Presentation Manager"
e2e_keys M-r
e2e_wait_for "sleep (1)"
for i in 2 3 4 5 6 7 8 9 10; do
  e2e_keys M-r
done
e2e_wait_for "…+"
bottom=$(e2e_screen | sed -n 24p)
[[ "$bottom" == *"sleep (1)"*"sleep (2)"* ]] || e2e_fail "no numbered entries on '$bottom'"
[[ "$bottom" =~ …\+[0-9]+\ *$ ]] || e2e_fail "no count of the entries left out on '$bottom'"

e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored
e2e_pass "typing"
