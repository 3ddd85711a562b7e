#!/usr/bin/env bash
# Suspend and resume, with the program a job of an interactive shell: a
# SIGTSTP sent from outside gives the terminal back as on exit (the shell's
# screen, the user's modes, mouse reporting and bracketed paste off) and
# stops the program; `fg` sets every mode again, at the size the terminal
# took meanwhile, and repaints the whole dialog, where a paste is text and
# a click works. A stop by SIGSTOP, after which the shell changed the
# terminal, ends the same way; a SIGCONT without a stop harms nothing; a
# SIGTSTP that the program was started with ignored stays ignored.
#
# Usage: test_suspend.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_suspend.sh PROGRAM}
program=$(realpath -e -- "$program") || e2e_fail "no program at '$1'"

dialog_texts=(
  "QUINTREL" "Program" "Parameters" "Startup Directory" "Environment Variables"
  "Type" "Presentation Manager" "OS/2 Window" "OS/2 Fullscreen" "DOS Window"
  "DOS Fullscreen" "Windows Seamless" "Windows FullScreen"
  "Foreground" "No" "Yes" "DosStartSession" "WinStartApp" "Run" "Clear" "Exit"
)

# The modes of the pane and of its terminal while the dialog runs, noted
# at the start for the comparisons after a resume.
running_modes=""
running_stty=""

# Starts the program from the shell and waits for the dialog; notes the
# shell's modes before it (modes.before) and the dialog's.
start_job() {
  e2e_start_job_shell "$program"
  e2e_shell_run "stty -g >modes.before; ./job ${1:-}"
  e2e_wait_file pid
  e2e_wait_for "QUINTREL"
  running_modes=$(e2e_pane_modes)
  running_stty=$(stty -F "$(e2e_pane_tty)" -g)
}

is_stopped() {
  [[ "$(ps -o stat= -p "$(e2e_pid)" 2>/dev/null)" == T* ]]
}

wait_stopped() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    is_stopped && return 0
    sleep 0.1
  done
  e2e_fail "the program did not stop"
}

expect_every_text() {
  local text
  for text in "${dialog_texts[@]}"; do
    e2e_expect_text "$text"
  done
}

# The terminal as the shell had it: its screen, the user's modes, nothing
# of the dialog's modes; a paste reaches a command without markers.
expect_terminal_given_back() {
  e2e_wait_for "Stopped"
  e2e_wait_for 'e2e$'
  e2e_expect_no_text "QUINTREL"
  local state
  state=$(e2e_pane_modes)
  [ "$state" = "alternate=0 mouse=0000 cursor=1 keypad=0" ] ||
    e2e_fail "terminal not given back: $state (expected alternate=0 mouse=0000 cursor=1 keypad=0)"
  e2e_shell_run "stty -g >modes.suspended"
  e2e_wait_file modes.suspended
  cmp -s modes.before modes.suspended ||
    e2e_fail "the user's modes not given back: before $(cat modes.before), while stopped $(cat modes.suspended)"
  e2e_shell_run 'IFS= read -r pasted; echo "pasted=[$pasted]" | cat -v'
  e2e_paste $'shell-paste\n'
  e2e_wait_for "pasted=["
  e2e_screen_has "pasted=[^[[200~" && e2e_fail "bracketed paste still on in the shell"
  e2e_expect_text "pasted=[shell-paste]"
  e2e_keys C-u # whatever a marker left on the line
}

# After `fg`: the whole dialog with what was typed before, the dialog's
# modes, a paste with a Tab and a line break taken as text (as keys, the
# Tab would move the focus and Enter would press Run), and a click.
expect_dialog_back() {
  local typed=$1
  e2e_wait_for "QUINTREL"
  expect_every_text
  e2e_expect_text "$typed"
  local state
  state=$(e2e_pane_modes)
  [ "$state" = "$running_modes" ] || e2e_fail "pane modes after the resume: $state (expected $running_modes)"
  state=$(stty -F "$(e2e_pane_tty)" -g)
  [ "$state" = "$running_stty" ] ||
    e2e_fail "terminal modes after the resume: $state (expected the dialog's $running_stty)"
  e2e_keys M-c
  e2e_wait_gone "$typed"
  e2e_paste $'ab\tcd\nef'
  e2e_wait_for "ab cd ef"
  e2e_type "X"
  e2e_wait_for "ab cd efX"
  e2e_click_text "Clear"
  e2e_wait_gone "ab cd efX"
}

# Exit, then the shell's terminal as before the program.
exit_and_expect_restored() {
  e2e_keys M-e
  e2e_wait_gone "QUINTREL"
  e2e_shell_run 'echo "exit=$?" >status.tmp && mv status.tmp status'
  e2e_expect_exit 0
  local state
  state=$(e2e_pane_modes)
  [ "$state" = "alternate=0 mouse=0000 cursor=1 keypad=0" ] ||
    e2e_fail "terminal not restored: $state (expected alternate=0 mouse=0000 cursor=1 keypad=0)"
  e2e_shell_run "stty -g >modes.after"
  e2e_wait_file modes.after
  cmp -s modes.before modes.after ||
    e2e_fail "terminal modes not restored: before $(cat modes.before), after $(cat modes.after)"
}

cd "$E2E_DIR" || e2e_fail "no test folder"

e2e_step "SIGTSTP from outside gives the terminal back and stops the program"
start_job
e2e_type "before-suspend"
e2e_wait_for "before-suspend"
kill -TSTP "$(e2e_pid)" || e2e_fail "could not send SIGTSTP"
wait_stopped
expect_terminal_given_back

e2e_step "fg takes every mode again, at the size taken while stopped"
e2e_resize 100 30
e2e_shell_run "fg"
e2e_wait_for "QUINTREL"
# The window list stands on the last line of the new size.
place=$(e2e_find " Quintrel") || exit 1
[ "${place#* }" = 29 ] || e2e_fail "the window list on row ${place#* }, not on the last row 29"
expect_dialog_back "before-suspend"
e2e_expect_running

e2e_step "a second suspend and resume"
e2e_type "second"
e2e_wait_for "second"
kill -TSTP "$(e2e_pid)"
wait_stopped
e2e_wait_for "Stopped"
e2e_wait_for 'e2e$'
e2e_expect_no_text "QUINTREL"
e2e_shell_run "fg"
expect_dialog_back "second"
exit_and_expect_restored

e2e_step "SIGCONT without a stop harms nothing"
start_job
e2e_type "continued"
e2e_wait_for "continued"
kill -CONT "$(e2e_pid)"
e2e_type "-on"
e2e_wait_for "continued-on"
is_stopped && e2e_fail "the program stopped on SIGCONT"
expect_dialog_back "continued-on"

e2e_step "SIGSTOP, the shell changes the terminal, fg takes every mode again"
e2e_type "before-stop"
e2e_wait_for "before-stop"
kill -STOP "$(e2e_pid)"
wait_stopped
e2e_wait_for "Stopped"
# What a shell may do meanwhile: its own modes, bracketed paste and mouse
# reporting off, the normal screen.
tty=$(e2e_pane_tty)
stty -F "$tty" sane
printf '\033[?2004l\033[?1006l\033[?1000l\033[?1049l' >"$tty"
[ "$(e2e_pane_modes)" = "alternate=0 mouse=0000 cursor=1 keypad=0" ] ||
  e2e_fail "the terminal did not take the shell's modes: $(e2e_pane_modes)"
e2e_shell_run "fg"
expect_dialog_back "before-stop"
exit_and_expect_restored

e2e_step "a SIGTSTP the program was started with ignored stays ignored"
start_job ignore-suspend
kill -TSTP "$(e2e_pid)"
e2e_type "not-stopped"
e2e_wait_for "not-stopped"
is_stopped && e2e_fail "the program stopped although SIGTSTP was ignored"
[ "$(e2e_pane_modes)" = "$running_modes" ] || e2e_fail "modes changed: $(e2e_pane_modes)"
exit_and_expect_restored

e2e_pass "suspend"
