#!/usr/bin/env bash
# Builds the Environment Variables list fuzzer with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs it on a copy of
# the seed corpus for a bounded time.
#
# Usage: run_envlist_fuzz.sh [seconds]     (default 30)
# Environment: CXX_FUZZ picks the compiler (default clang++).
# Exits non-zero when the build fails or the fuzzer finds a fault; the
# crashing input is then kept in the work folder that the script names.
set -euo pipefail

seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [seconds]" >&2
  exit 2
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cxx="${CXX_FUZZ:-clang++}"

work="$(mktemp -d "${TMPDIR:-/tmp}/envlist-fuzz.XXXXXX")"
keep=0
cleanup() {
  if [ "$keep" -eq 0 ]; then
    rm -rf "$work"
  fi
}
trap cleanup EXIT

"$cxx" -std=c++20 -g -O1 -Wall -Wextra \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/platform/include" -I"$root/start" \
  "$root/start/envlist.cpp" "$here/envlist_fuzz.cpp" \
  -o "$work/envlist_fuzz"

# The fuzzer adds what it finds to its corpus, so it works on a writable copy.
mkdir "$work/corpus" "$work/artifacts"
cp "$here/envlist_corpus/." "$work/corpus/" -R
chmod -R u+w "$work/corpus"

status=0
"$work/envlist_fuzz" \
  -max_total_time="$seconds" \
  -max_len=1000 \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" \
  "$work/corpus" || status=$?

if [ "$status" -ne 0 ]; then
  keep=1
  echo "envlist fuzzer failed (status $status); inputs kept in $work/artifacts" >&2
fi
exit "$status"
