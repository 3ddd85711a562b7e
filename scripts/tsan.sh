#!/usr/bin/env bash
# Builds the programs and their unit tests with ThreadSanitizer in
# build-tsan/ and runs the unit tests there; a data race fails the test
# that shows it.
#
# Usage: scripts/tsan.sh [ctest arguments...]   e.g. scripts/tsan.sh -R Reaper
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# Warnings are checked by the plain build.
cmake -S . -B build-tsan -G Ninja -DQUINTREL_WERROR=OFF -DQUINTREL_TSAN=ON >/dev/null
cmake --build build-tsan -j"$jobs"
# halt_on_error: the first race ends the test with an error.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
cd build-tsan
ctest --output-on-failure -j"$jobs" -LE e2e "$@"
