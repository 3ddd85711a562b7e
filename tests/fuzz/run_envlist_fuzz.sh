#!/usr/bin/env bash
# Runs the environment-list fuzzer alone, through the runner of all fuzzers.
# Usage: run_envlist_fuzz.sh [seconds]     (default 30)
set -euo pipefail
exec bash "$(dirname "$0")/run_fuzzers.sh" "${1:-30}" envlist
