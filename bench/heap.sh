#!/usr/bin/env bash
# The heap each program holds once its first screen is painted, under
# valgrind's massif: quintrel beside the minimal ncurses baseline
# (bench/baseline.c), each in a pseudo-terminal of its own at 80x24. Builds
# as bench/run.sh builds (build-bench, tests off), then runs bench/heap.py,
# which asks massif (through vgdb) for a detailed snapshot once the
# program's markers are on its output and it has been quiet for 2 s.
# Prints the heap in use and massif's count of the allocator's extra bytes
# (their sum is massif's "total"); writes the figures to
# bench/results/TIME-heap.json, the table beside it as .txt, and the
# snapshots with their ms_print trees to bench/results/TIME-heap.heap/.
# Asserts nothing.
#
#   bench/heap.sh [rounds]     (1 by default: the figures do not vary)
#
# Settings (environment): BENCH_BUILD (build folder, build-bench),
# BENCH_NOTE (a word for the file names).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-build-bench}
tools="$build/bench"
rounds=${1:-1}

command -v valgrind >/dev/null && command -v vgdb >/dev/null && command -v ms_print >/dev/null ||
  { echo "bench: needs valgrind (massif, vgdb, ms_print)" >&2; exit 1; }

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
echo "bench: building in $build" >&2
cmake -S . -B "$build" -G Ninja -DQUINTREL_TESTS=OFF -DQUINTREL_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j2 --target quintrel >/dev/null

mkdir -p "$tools"
cc -O2 -Wall -Wextra -o "$tools/ptyexec" bench/ptyexec.c
# shellcheck disable=SC2046
cc -O2 -Wall -Wextra -o "$tools/baseline" bench/baseline.c $(pkg-config --libs ncursesw 2>/dev/null || echo -lncursesw)

mkdir -p bench/results
note=$(printf %s "${BENCH_NOTE:-}" | tr -c "A-Za-z0-9_-" -)
out="bench/results/$(date +%Y%m%d-%H%M%S)-heap${note:+-$note}"
python3 bench/heap.py --tools "$tools" --out "$out.json" --rounds "$rounds" \
  "baseline=BASELINE,Program=$tools/baseline" "quintrel=QUINTREL,Quintrel=$build/quintrel" |
  tee "$out.txt"
echo "bench: figures in $out.json" >&2
