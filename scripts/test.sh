#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end tests, the
# unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the environment-list fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

echo "== build"
cmake -S . -B build -G Ninja -DQUINTREL_WERROR=ON >/dev/null
cmake --build build -j"$jobs"

echo "== sanitizer build"
# Warnings are checked by the first build; the instrumented one sees false
# alarms of the compiler (-Wrestrict in std::string).
cmake -S . -B build-sanitize -G Ninja -DQUINTREL_WERROR=OFF -DQUINTREL_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"

status=0

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
(cd build-sanitize && ctest --output-on-failure -j"$jobs" -LE e2e) || status=1

if [ -x tests/fuzz/run_envlist_fuzz.sh ] || [ -f tests/fuzz/run_envlist_fuzz.sh ]; then
  echo "== environment-list fuzzer"
  bash tests/fuzz/run_envlist_fuzz.sh "${FUZZ_SECONDS:-30}" || status=1
fi

echo "== all tests"
(cd build && ctest --output-on-failure -j"$jobs") || status=1

exit $status
