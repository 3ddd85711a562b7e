#!/usr/bin/env bash
# A program in a text session that asks the terminal for its attributes
# (ESC [ c) without pause and never reads the answers (its terminal in raw
# mode, so the answers are not dropped by the line discipline): the launcher's
# memory stays flat (the answers that wait are bounded), it still draws,
# and the program is reported when it ends.
#
# Usage: test_query_flood.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_query_flood.sh PROGRAM}

# The resident size of process PID in KiB.
rss_of() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

e2e_start "$program"
e2e_wait_for "QUINTREL"

e2e_step "sh floods queries in an OS/2 Window and never reads"
e2e_run sh "" "OS/2 Window" Yes
e2e_wait_for "# "
e2e_type "stty raw -echo; echo flooding; while :; do printf '\\033[c\\033[c\\033[c\\033[c\\033[c\\033[c\\033[c\\033[c'; done"
e2e_keys Enter
e2e_wait_for "flooding"
sleep 1
pid=$(e2e_pid)
before=$(rss_of "$pid")
sleep 10
after=$(rss_of "$pid")
echo "  resident size: ${before} KiB after 1 s of the flood, ${after} KiB 10 s later"
[ $((after - before)) -le 1024 ] ||
  e2e_fail "the launcher grew by $((after - before)) KiB in 10 s of queries"

e2e_step "the launcher still answers: the window list opens and closes the flooding program"
e2e_keys F12
e2e_wait_for "Window List"
e2e_keys End Delete
e2e_wait_gone "sh (1)"
# The report waits behind the list until it is put away.
e2e_keys Escape
e2e_expect_report 129
e2e_wait_for "QUINTREL"
e2e_expect_running

e2e_pass "a flood of queries leaves the launcher's memory flat"
