#!/usr/bin/env bash
# A program in an "OS/2 Window" writes what broke the terminal emulation
# before its guard: REP as its very first output, CSI sequences of 17 and
# 40 parameters, then about 1 MB of the emulator fuzzer's nastiest inputs.
# The launcher lives through it, still draws and answers keys, and a
# session started after it is reported as usual.
#
# Usage: test_hostile_output.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_hostile_output.sh PROGRAM}
corpus="$(cd "$(dirname "$0")/../fuzz/emulator_corpus" && pwd)"

# The output: REP first, the two long sequences, then the saved inputs
# over and over up to 1 MB, and a last line to wait for.
output="$E2E_DIR/hostile.out"
{
  printf '\033[b'
  printf '\033[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1m'
  printf '\033['
  for ((i = 0; i < 39; i++)); do printf '4294967295;'; done
  printf '7m'
} >"$output"
nasty=("$corpus"/nasty_*)
[ -e "${nasty[0]}" ] || e2e_fail "no saved inputs in $corpus"
while [ "$(stat -c %s "$output")" -lt 1048576 ]; do
  cat "${nasty[@]}" >>"$output"
done
printf '\033c\033[0mhostile output done\r\n' >>"$output"

e2e_start "$program"
e2e_wait_for "QUINTREL"

e2e_step "cat writes the hostile output in an OS/2 Window"
e2e_run /bin/cat "$output" "OS/2 Window" Yes
e2e_expect_report 0
e2e_expect_running
e2e_wait_for "QUINTREL"

e2e_step "the dialog still answers keys"
e2e_keys M-c
e2e_type "sleep"
e2e_wait_for "sleep"

e2e_step "a session started after it is reported"
e2e_run sleep 1 "OS/2 Window" Yes
if e2e_reports_ends; then
  e2e_wait_for "terminated with code 0"
  e2e_expect_text "Application"
fi
e2e_expect_report 0
e2e_expect_running
e2e_wait_for "QUINTREL"

e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored

e2e_pass "test_hostile_output"
