#!/usr/bin/env bash
# Builds quintrel and quintrel-silent, the benchmark's yardsticks and helper
# programs, and measures the launcher beside them in one run: start-up,
# memory, idle processor time, key echo, Escape, Run -> started program,
# its end -> the report, a burst of ends and many starts, and text sessions
# (ten idle ones; typing and processor use under a flood; throughput and echo
# beside tmux and GNU screen). Start-up and processor time are also given
# above the exec floor (a program that paints its markers and nothing else),
# and Run -> main beside a floor that starts the program on a key as the
# launcher does. Prints one table of
# medians (min-max) and writes every figure to bench/results/TIME.json (and
# the table beside it as TIME.txt). Asserts nothing.
#
#   bench/run.sh [--only-startup | --only-run | --only-sessions | --only-hosts]
#
# Settings (environment): BENCH_ROUNDS (11), BENCH_KEYS (8 per round),
# BENCH_IDLE (5 seconds), BENCH_BURST (1000), BENCH_MANY (2000),
# BENCH_FLOOD_ROUNDS (3 starts with a flood behind the dialog),
# BENCH_HOST_ROUNDS (3 runs of each workload beside tmux and screen),
# BENCH_BUILD (build folder, build-bench), BENCH_NOTE (a word for the file),
# BENCH_EXTRA ("NAME=PATH ...": other builds of quintrel measured beside it in
# start-up, memory, keys and text sessions, e.g.
# BENCH_EXTRA=before=/tmp/old/quintrel).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-build-bench}
tools="$build/bench"

# shellcheck source=bench/packages.sh
source bench/packages.sh

ensure_packages cmake ninja-build g++ gcc libncurses-dev python3 libvterm0 ||
  { echo "bench: needs cmake, ninja-build, g++, gcc, libncurses-dev, python3 and libvterm0" >&2; exit 1; }
# The comparison programs: measured where they are installed.
ensure_packages dialog || echo "bench: dialog(1) is not installed and cannot be: its column is left out" >&2
ensure_packages whiptail || echo "bench: whiptail is not installed and cannot be: its column is left out" >&2
ensure_packages tmux || echo "bench: tmux is not installed and cannot be: its column is left out" >&2
ensure_packages screen || echo "bench: screen is not installed and cannot be: its column is left out" >&2

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
echo "bench: building in $build" >&2
# The same options as the everyday build, so that ccache has the objects.
cmake -S . -B "$build" -G Ninja -DQUINTREL_TESTS=OFF -DQUINTREL_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j2 --target quintrel quintrel-silent >/dev/null

mkdir -p "$tools"
cc -O2 -Wall -Wextra -o "$tools/stamp" bench/stamp.c
cc -O2 -Wall -Wextra -o "$tools/floor" bench/floor.c
cc -O2 -Wall -Wextra -o "$tools/painted_floor" bench/painted_floor.c
cc -O2 -Wall -Wextra -o "$tools/ptyexec" bench/ptyexec.c
# shellcheck disable=SC2046
cc -O2 -Wall -Wextra -o "$tools/baseline" bench/baseline.c $(pkg-config --libs ncursesw 2>/dev/null || echo -lncursesw)

mkdir -p bench/results
note=$(printf %s "${BENCH_NOTE:-}" | tr -c "A-Za-z0-9_-" -)
out="bench/results/$(date +%Y%m%d-%H%M%S)${note:+-$note}"
extra=()
for item in ${BENCH_EXTRA:-}; do extra+=(--extra "$item"); done
python3 bench/driver.py --build "$build" --tools "$tools" --out "$out.json" "${extra[@]}" "$@" | tee "$out.txt"
echo "bench: figures in $out.json" >&2
