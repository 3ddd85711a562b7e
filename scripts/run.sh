#!/usr/bin/env bash
# Builds quintrel (or the program named as the first argument,
# quintrel-silent) and runs it in this terminal. It builds in a folder of
# its own, build-run/, without the tests, and leaves build/ to the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

program="${1:-quintrel}"
case "$program" in
  quintrel | quintrel-silent) ;;
  *)
    echo "usage: $0 [quintrel | quintrel-silent]" >&2
    exit 2
    ;;
esac
scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-run -G Ninja -DQUINTREL_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build-run --target "$program"
exec "build-run/$program"
