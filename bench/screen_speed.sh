#!/usr/bin/env bash
# Builds and runs bench/screen_speed.cpp: libvterm's screen layer, its
# terminal state alone, and the session's own grid, fed the same output
# (seq 1 400000; 10 MB of text) at 80x24 and 200x60. Compiles the
# emulator's sources itself, optimised as the everyday build is (-O2), into
# $BENCH_BUILD/bench (build-bench). Asserts nothing; not part of the tests.
#
#   bench/screen_speed.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-build-bench}
mkdir -p "$build/bench"
sources=(platform/sessions/terminal_emulator.cpp platform/sessions/session_screen.cpp
  platform/sessions/session_grid.cpp platform/sessions/scrollback.cpp
  platform/sessions/packed_line.cpp)
# shellcheck disable=SC2046
c++ -std=c++20 -O2 -DNDEBUG -Wall -Wextra -Iplatform -Iplatform/include \
  -o "$build/bench/screen_speed" bench/screen_speed.cpp "${sources[@]}" \
  $(pkg-config --cflags --libs vterm)
"$build/bench/screen_speed" "$@"
