#!/usr/bin/env bash
# Builds the fuzzers with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each on a copy of its seed corpus
# for its share of the time:
#   envlist    the Environment Variables list and its environment block
#   arguments  the splitting of a parameter text, with a round trip
#   keys       the terminal's key decoder, pastes included
#   qrc        the resource compiler, in process, inputs up to 1 MB
#   emulator   a text session's terminal: the guard and libvterm, with
#              resizes, keys and mouse reports between the writes
#
# Usage: run_fuzzers.sh [SECONDS] [NAME...]
#   SECONDS (default 60) is shared out evenly among the fuzzers named (all
#   of them when none is named), at least one second each. A long run of
#   one fuzzer: run_fuzzers.sh 3600 keys
# Environment: CXX_FUZZ picks the compiler (default clang++); FUZZ_JOBS how
# many fuzzers are built at once (default 2).
# Exits non-zero when a build fails or a fuzzer finds a fault; the input
# that showed it is kept in the work folder that the script names.
set -euo pipefail

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [seconds] [name...]" >&2
  exit 2
fi
shift || true
all=(envlist arguments keys qrc emulator)
names=("$@")
[ "${#names[@]}" -gt 0 ] || names=("${all[@]}")

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cxx="${CXX_FUZZ:-clang++}"
jobs="${FUZZ_JOBS:-2}"

work="$(mktemp -d "${TMPDIR:-/tmp}/quintrel-fuzz.XXXXXX")"
keep=0
cleanup() {
  if [ "$keep" -eq 0 ]; then
    rm -rf "$work"
  fi
}
trap cleanup EXIT

# What each fuzzer is built from, and the longest input it is given.
sources() {
  case "$1" in
    envlist) echo "-I$root/start $root/start/envlist.cpp $here/envlist_fuzz.cpp" ;;
    arguments) echo "-I$root/platform $root/platform/host/arguments.cpp $here/arguments_fuzz.cpp" ;;
    keys)
      echo "-I$root/platform $root/platform/display/terminal/key_reader.cpp $root/platform/text/utf8.cpp" \
        "$root/platform/display/terminal/escape_sequences.cpp $here/keys_fuzz.cpp"
      ;;
    qrc)
      local parts
      parts=$(ls "$root"/platform/resources/compiler/*.cpp | grep -v '/main\.cpp$' | tr '\n' ' ')
      echo "-I$root/platform/resources/compiler -I$root/platform $parts $here/qrc_fuzz.cpp"
      ;;
    emulator)
      local parts
      parts=$(ls "$root"/platform/sessions/{emulator_input_guard,terminal_emulator,session_grid,session_screen,scrollback,packed_line}.cpp "$root"/platform/text/utf8.cpp | tr '\n' ' ')
      echo "-I$root/platform $parts $here/emulator_fuzz.cpp -lvterm"
      ;;
    *)
      echo "unknown fuzzer '$1' (known: ${all[*]})" >&2
      return 1
      ;;
  esac
}
max_len() {
  case "$1" in
    envlist) echo 1000 ;;
    arguments) echo 4096 ;;
    keys) echo 4096 ;;
    qrc) echo 1048576 ;;
    emulator) echo 65536 ;;
  esac
}

build() {
  local name=$1 flags
  flags=$(sources "$name") || return 1
  # shellcheck disable=SC2086
  "$cxx" -std=c++20 -g -O1 -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/platform/include" $flags -o "$work/${name}_fuzz" 2>"$work/$name.build.log" ||
    { cat "$work/$name.build.log" >&2; echo "building the $name fuzzer failed" >&2; return 1; }
}

echo "building ${names[*]} (${jobs} at a time)"
status=0
pids=()
for name in "${names[@]}"; do
  build "$name" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ "$status" -eq 0 ] || exit 1

share=$((seconds / ${#names[@]}))
[ "$share" -ge 1 ] || share=1
for name in "${names[@]}"; do
  # The fuzzer adds what it finds to its corpus, so it works on a copy.
  mkdir -p "$work/$name.corpus" "$work/$name.artifacts"
  if [ -d "$here/${name}_corpus" ]; then
    cp -R "$here/${name}_corpus/." "$work/$name.corpus/"
    chmod -R u+w "$work/$name.corpus"
  fi
  echo "== $name fuzzer, ${share}s"
  rc=0
  TMPDIR="$work" "$work/${name}_fuzz" \
    -max_total_time="$share" \
    -max_len="$(max_len "$name")" \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -print_final_stats=1 \
    -artifact_prefix="$work/$name.artifacts/" \
    "$work/$name.corpus" 2>"$work/$name.log" || rc=$?
  grep -E '^stat::number_of_executed_units|^Done' "$work/$name.log" || true
  if [ "$rc" -ne 0 ]; then
    tail -40 "$work/$name.log" >&2
    echo "the $name fuzzer failed (status $rc); inputs kept in $work/$name.artifacts" >&2
    keep=1
    status=1
  fi
done
exit "$status"
