#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end tests of a
# build with warnings as errors, the unit tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, the fuzzers for a bounded time, and a
# 32-bit build with its unit tests (scripts/test-32bit.sh). Fails
# when a build fails, when a test fails, or when a stage finds no tests.
#
# Build folders: build/, build-sanitize/ and build-32/. Their options are set on every
# run, whatever an earlier configure left in their caches (scripts/run.sh
# builds in a folder of its own). ccache is used when it is installed.
# Environment: FUZZ_SECONDS, the time shared among the fuzzers (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

common=(-G Ninja -DQUINTREL_TESTS=ON)
if command -v ccache >/dev/null 2>&1; then
  common+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Lets ccache serve the test files that use the precompiled GoogleTest header.
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime"
fi

started=$SECONDS
failed=()

# stage NAME COMMAND...: runs one stage and notes its time and its failure.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  if "$@"; then
    echo "   $name: $((SECONDS - start)) s"
  else
    echo "   $name: FAILED after $((SECONDS - start)) s"
    failed+=("$name")
  fi
}

# A build that fails leaves nothing to test: the run stops there.
build() {
  local name=$1
  shift
  stage "$name" "$@"
  if [ "${#failed[@]}" -ne 0 ]; then
    echo "FAILED: $name" >&2
    exit 1
  fi
}

configure_and_build() {
  local dir=$1
  shift
  local configure=() targets=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    configure+=("$1")
    shift
  done
  [ "$#" -gt 0 ] && shift
  targets=("$@")
  cmake -S . -B "$dir" "${common[@]}" "${configure[@]}" >/dev/null
  if [ "${#targets[@]}" -gt 0 ]; then
    cmake --build "$dir" -j"$jobs" --target "${targets[@]}"
  else
    cmake --build "$dir" -j"$jobs"
  fi
}

# ctest that fails when it finds no test to run.
run_ctest() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs" "$@"
}

build "build" configure_and_build build \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTREL_WERROR=ON -DQUINTREL_SANITIZE=OFF

# Warnings are checked by the first build; the instrumented one sees false
# alarms of the compiler (-Wrestrict in std::string). Only the unit tests
# run here, so only they are built.
build "sanitizer build" configure_and_build build-sanitize \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTREL_WERROR=OFF -DQUINTREL_SANITIZE=ON \
  -- platform_tests program_tests program_tests_silent x11_tests x11_probe_tests

# The checks of the tree itself (installing, layouts, layers) run with the
# plain build. A sanitized process is slow to start: each test suite's
# cases run in one process (every case ctest knows, each checked to have
# run), the X11 display's one to a process, as a program opens its display
# once.
stage "unit tests under AddressSanitizer and UndefinedBehaviorSanitizer" \
  python3 scripts/run-gtests.py build-sanitize --label-exclude e2e --exclude '^(install|layout|layers)\.' \
  --process-per-suite --own-process-program '/x11_(probe_)?tests$' --jobs "$jobs"

stage "fuzzers" bash tests/fuzz/run_fuzzers.sh "${FUZZ_SECONDS:-30}"
stage "unit tests" run_ctest build -LE e2e
stage "end-to-end tests" run_ctest build -L e2e
stage "32-bit build and unit tests" bash scripts/test-32bit.sh

echo "== $((SECONDS - started)) s in all"
if [ "${#failed[@]}" -ne 0 ]; then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "every stage passed"
