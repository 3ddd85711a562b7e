#!/usr/bin/env bash
# Builds quintrel (or the program named as the first argument,
# quintrel-silent) and runs it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."

program="${1:-quintrel}"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DQUINTREL_TESTS=OFF >/dev/null
cmake --build build --target "$program"
exec "build/$program"
