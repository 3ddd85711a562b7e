#!/usr/bin/env bash
# The X11 benchmark: start-up, memory, idle cost and key echo of a program
# that maps a window, beside its peers, on a private Xvfb server with no
# window manager (bench/x11/measure.c measures one run; see bench/README.md).
# Prints a table of medians (min-max); with --out, writes every sample as
# JSON and the table beside it (.txt). Asserts nothing.
#
#   bench/x11/run.sh [--quintrel PATH] [--before PATH] [--only] [--out FILE.json]
#
# --before measures a second build of quintrel beside the first (in the
# column "before"); --only leaves the peers other than the floors out.
#
# Settings (environment): BENCH_X11_RUNS (7 measured runs of each program,
# after one unmeasured run), BENCH_X11_IDLE (5 seconds), BENCH_X11_KEYS (5
# keys a run), BENCH_BUILD (build folder for the tools, build-bench).
set -euo pipefail
cd "$(dirname "$0")/../.."

quintrel=""
before=""
only=0
out=""
while [ $# -gt 0 ]; do
  case $1 in
    --quintrel) quintrel=$(realpath -e -- "$2"); shift 2 ;;
    --before) before=$(realpath -e -- "$2"); shift 2 ;;
    --only) only=1; shift ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: bench/x11/run.sh [--quintrel PATH] [--before PATH] [--only] [--out FILE.json]" >&2; exit 2 ;;
  esac
done
runs=${BENCH_X11_RUNS:-7}
idle=${BENCH_X11_IDLE:-5}
keys=${BENCH_X11_KEYS:-5}
tools="${BENCH_BUILD:-build-bench}/bench-x11"

# shellcheck source=bench/packages.sh
source bench/packages.sh
# shellcheck source=bench/x11/server.sh
source bench/x11/server.sh

ensure_packages gcc python3 xvfb xauth libx11-dev libxdamage-dev libxtst-dev libxft-dev x11-utils fontconfig ||
  { echo "bench: needs gcc, python3, xvfb, xauth, libx11-dev, libxdamage-dev, libxtst-dev, libxft-dev, x11-utils, fontconfig" >&2; exit 1; }
# The peers: measured where they are installed. The two floors: a plain
# Xlib window with a core font's line, and the same with an antialiased
# font through Xft (the libraries quintrel draws its text with).
peers=(floor xft_floor)
if [ "$only" = 0 ]; then
  peers+=(xmessage)
  ensure_packages xterm && peers+=(xterm) || echo "bench: xterm cannot be installed: left out" >&2
  ensure_packages zenity && peers+=(zenity) || echo "bench: zenity cannot be installed: left out" >&2
fi
[ -n "$before" ] && peers+=(before)
[ -n "$quintrel" ] && peers+=(quintrel)

mkdir -p "$tools"
cc -O2 -Wall -Wextra -o "$tools/measure" bench/x11/measure.c -lX11 -lXdamage -lXtst
cc -O2 -Wall -Wextra -o "$tools/floor" bench/x11/floor.c -lX11
# shellcheck disable=SC2046
cc -O2 -Wall -Wextra $(pkg-config --cflags xft) -o "$tools/xft_floor" bench/x11/xft_floor.c \
  $(pkg-config --libs xft fontconfig x11)
# The file of fontconfig's default sans, which quintrel would remember.
sans_file=$(fc-match -f '%{file}' sans)

# The private server, with a cookie of its own.
work=$(mktemp -d "${TMPDIR:-/tmp}/quintrel-bench-x11.XXXXXX")
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
start_private_server "$work" || exit 1

# One run of one peer: prints its JSON line. The environment is the same
# for all: no session bus, no accessibility bus, a plain shell for xterm.
measure_peer() {
  local name=$1 keyCount=$keys command=()
  case $name in
    floor) command=("$tools/floor"); keyCount=0 ;;
    xft_floor) command=("$tools/xft_floor" "$sans_file"); keyCount=0 ;;
    xmessage) command=(xmessage hello); keyCount=0 ;;
    xterm) command=(xterm) ;;
    zenity) command=(zenity --entry) ;;
    quintrel) command=(env QUINTREL_DISPLAY=x11 "$quintrel") ;;
    before) command=(env QUINTREL_DISPLAY=x11 "$before") ;;
  esac
  env -u DBUS_SESSION_BUS_ADDRESS -u TERM NO_AT_BRIDGE=1 SHELL=/bin/sh LANG=C.UTF-8 \
    nice -n 5 "$tools/measure" --idle "$idle" --keys "$keyCount" --stderr "$work/$name.stderr" \
    -- "${command[@]}"
}

echo "bench: ${peers[*]}: 1 + $runs runs each, in turn, ${idle}s idle" >&2
: >"$work/samples"
failed=" "
for round in $(seq 0 "$runs"); do
  for name in "${peers[@]}"; do
    case $failed in *" $name "*) continue ;; esac
    if line=$(measure_peer "$name"); then
      # The first round warms the caches of every program: not kept.
      [ "$round" = 0 ] || printf '{"program": "%s", "sample": %s}\n' "$name" "$line" >>"$work/samples"
    else
      echo "bench: $name failed in round $round (its stderr: $(tail -n 2 "$work/$name.stderr" 2>/dev/null))" >&2
      # A program that cannot show its window at all is not tried again.
      [ "$round" = 0 ] && failed+="$name "
    fi
  done
done

python3 bench/x11/summary.py "$work/samples" "${out:-}" "${peers[@]}"
