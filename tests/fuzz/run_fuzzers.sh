#!/usr/bin/env bash
# Runs every fuzzer for a bounded time, one after the other, and fails when
# one of them fails to build or finds a fault.
#
# Usage: run_fuzzers.sh [seconds]     (each fuzzer; default 30)
set -euo pipefail

seconds="${1:-30}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

status=0
echo "-- environment-list fuzzer"
bash "$here/run_envlist_fuzz.sh" "$seconds" || status=1
exit "$status"
