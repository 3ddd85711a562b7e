#!/usr/bin/env bash
# A real program started from the dialog through each start service gets
# what was typed: its startup directory, its quoted parameters and exactly
# the environment of the Environment Variables text. quintrel reports its
# end code; quintrel-silent does not. "~Exit" while a program runs ends the
# launcher with exit code 0, shows nothing and leaves the program running.
#
# Usage: test_probe.sh PROGRAM (the probe is built beside it, in tests/)

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_probe.sh PROGRAM}
reports_ends=0
[ "$(basename "$program")" = quintrel ] && reports_ends=1
probe="$(dirname "$(realpath -e -- "$program")")/tests/probe"
[ -x "$probe" ] || e2e_fail "no probe program at $probe"

work="$E2E_DIR/work dir"
mkdir -p "$work"

# expect_line FILE LINE: FILE holds LINE exactly.
expect_line() {
  grep -qxF -- "$2" "$1" || e2e_fail "the probe's report lacks '$2': $(cat "$1")"
}

# fill PROGRAM PARAMETERS DIRECTORY ENVIRONMENT: a cleared form, filled.
fill() {
  e2e_keys M-c
  e2e_type "$1"
  e2e_keys Tab
  e2e_type "$2"
  e2e_keys Tab
  e2e_type "$3"
  e2e_keys Tab
  e2e_type "$4"
  # Started detached: a text session's program would get a terminal (and
  # TERM), and would lose it when the launcher ends.
  e2e_click_text "Presentation Manager"
}

e2e_start "$program"
e2e_wait_for "QUINTREL"

for method in WinStartApp DosStartSession; do
  e2e_step "the probe started through $method gets what was typed"
  report="$E2E_DIR/report-$method"
  fill "$probe" "one 'two three' \"four\"" "C:$work" \
    "QUINTREL_PROBE_REPORT=$report,\"GREETING=hello, world\",QUINTREL_PROBE_EXIT=3"
  e2e_click_text "$method"
  e2e_keys M-r
  e2e_wait_file "report-$method"
  expect_line "$report" "cwd=$work"
  expect_line "$report" "argc=4"
  expect_line "$report" "arg1=one"
  expect_line "$report" "arg2=two three"
  expect_line "$report" "arg3=four"
  expect_line "$report" "env=GREETING=hello, world"
  expect_line "$report" "env=QUINTREL_PROBE_EXIT=3"
  [ "$(grep -c '^env=' "$report")" = 3 ] ||
    e2e_fail "the probe saw more than the typed environment: $(grep '^env=' "$report")"
  if [ "$reports_ends" = 1 ]; then
    e2e_wait_for "terminated with code 3"
    e2e_keys Enter
    e2e_wait_gone "terminated with code"
  else
    sleep 0.5
    e2e_expect_no_text "terminated"
  fi
done

e2e_step "Exit while a program runs"
report="$E2E_DIR/report-running"
fill "$probe" "" "" "QUINTREL_PROBE_REPORT=$report,QUINTREL_PROBE_SLEEP_MS=4000"
e2e_keys M-r
e2e_wait_file report-running
probe_pid=$(sed -n 's/^pid=//p' "$report")
e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored
e2e_expect_no_text "terminated"
kill -0 "$probe_pid" 2>/dev/null || e2e_fail "the started program did not outlive the launcher"
kill "$probe_pid" 2>/dev/null

e2e_pass "probe"
