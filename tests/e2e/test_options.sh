#!/usr/bin/env bash
# The two options the platform answers before the program's main runs:
# `--help` and `--version` as the first argument print on standard output
# and exit 0, even with no terminal at all; a failed write of that output
# exits 1 with a message; every other command line still starts the
# program, which without a terminal says so and exits 1.
# No tmux: the program runs directly, in a session of its own (setsid), so
# that it has no controlling terminal either.
#
# Usage: test_options.sh PROGRAM

set -u
program=$(realpath "${1:?usage: test_options.sh PROGRAM}")
name=$(basename "$program")
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/quintrel-options.XXXXXX")
trap 'rm -rf "$dir"' EXIT
failures=0

# The version the build was given: the project's, in CMakeLists.txt.
version=$(sed -n 's/^project(quintrel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "FAIL: no project version in $root/CMakeLists.txt" >&2; exit 1; }

fail() {
  echo "FAIL ($case): $*" >&2
  echo "--- stdout ---" >&2; cat "$dir/out" >&2
  echo "--- stderr ---" >&2; cat "$dir/err" >&2
  echo "--------------" >&2
  failures=$((failures + 1))
}

# run EXECUTABLE ARGS...: in a session of its own, input from /dev/null,
# output in $dir/out and $dir/err, exit status in $status.
run() {
  timeout 10 setsid -w "$@" </dev/null >"$dir/out" 2>"$dir/err"
  status=$?
}

# expect STATUS: the exit status, and standard error empty for status 0.
expect_status() {
  [ "$status" = "$1" ] || fail "exit status $status, expected $1"
  if [ "$1" = 0 ] && [ -s "$dir/err" ]; then fail "wrote to standard error"; fi
}

# --version: the name as invoked and the project's version, one line.
for args in "--version" "--version --help" "--version extra words"; do
  case="$args"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  run "$program" $args
  expect_status 0
  [ "$(cat "$dir/out")" = "$name $version" ] || fail "expected '$name $version'"
  [ "$(wc -l <"$dir/out")" = 1 ] || fail "expected one line ending in a newline"
done

# --help: the usage, the environment the program reads and its manual.
for args in "--help" "--help --version"; do
  case="$args"
  # shellcheck disable=SC2086
  run "$program" $args
  expect_status 0
  [ "$(head -n 1 "$dir/out")" = "Usage: $name [--help | --version]" ] ||
    fail "first line is not the usage line"
  for word in "dialog in" "the terminal" QUINTREL_DRIVES NO_COLOR ESCDELAY TERM PATH \
    "man quintrel" "Any other argument is ignored"; do
    grep -q -- "$word" "$dir/out" || fail "the usage does not mention '$word'"
  done
  if [ "$name" = quintrel-silent ]; then
    grep -q "does not report" "$dir/out" || fail "the silent program's usage misses its ends"
  else
    grep -q "reports the end" "$dir/out" || fail "the usage does not tell of reported ends"
  fi
done

# The name is the one the program was invoked by, whatever the file's.
ln -s "$program" "$dir/other-name"
case="invoked as other-name"
run "$dir/other-name" --version
expect_status 0
[ "$(cat "$dir/out")" = "other-name $version" ] || fail "expected 'other-name $version'"
run "$dir/other-name" --help
expect_status 0
grep -q "^Usage: other-name \[--help | --version\]$" "$dir/out" || fail "usage under another name"

# Output that cannot be written: exit status 1 and the reason on standard
# error, as GNU programs do.
for option in --help --version; do
  case="$option >/dev/full"
  timeout 10 setsid -w "$program" "$option" </dev/null >/dev/full 2>"$dir/err"
  status=$?
  : >"$dir/out"
  expect_status 1
  grep -q "^$name: write error: No space left on device$" "$dir/err" ||
    fail "no write error on standard error"

  case="$option >&-"
  timeout 10 setsid -w "$program" "$option" </dev/null >&- 2>"$dir/err"
  status=$?
  expect_status 1
  grep -q "^$name: write error: " "$dir/err" || fail "no write error on standard error"
done

# Only a first argument of exactly --help or --version is answered: any
# other command line starts the program, which finds no terminal.
for args in "" "--foo" "-h" "-V" "--HELP" "--help=yes" "--versio" "-help" "-- --help" \
  "extra --help" "extra --version"; do
  case="arguments '$args'"
  # shellcheck disable=SC2086
  run "$program" $args
  expect_status 1
  [ -s "$dir/out" ] && fail "wrote to standard output"
  grep -q "no terminal" "$dir/err" || fail "did not start: no 'no terminal' on standard error"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "PASS: options of $name"
