#!/usr/bin/env bash
# The X11 benchmark of text sessions, on a private Xvfb server with no
# window manager and the tests' fonts (DejaVu only):
#   - throughput: `seq 1 400000` in an "OS/2 Window" session, from Alt+R in
#     the dialog to the report of its end, beside xterm (the same font and
#     size, 80 x 25; and with its own default, the server's bitmap font)
#     from its start to its end;
#   - idle: ten session windows (cat, waiting for input) open: quintrel's
#     processor time and context switches over IDLE seconds;
#   - echo: a key typed into the dialog to its picture changing, alone and
#     while a session floods (`yes`).
# Prints a table; with --out, writes the samples as JSON and the table
# beside it (.txt). Asserts nothing.
#
#   bench/x11/sessions.sh --quintrel PATH [--out FILE.json]
#
# Settings (environment): BENCH_X11_RUNS (5 throughput runs each),
# BENCH_X11_IDLE (5 seconds), BENCH_X11_KEYS (20 keys), BENCH_BUILD
# (build folder for the tools, build-bench), X11_PROBE (the tests'
# x11_probe; default beside quintrel).
set -euo pipefail
cd "$(dirname "$0")/../.."

quintrel=""
out=""
while [ $# -gt 0 ]; do
  case $1 in
    --quintrel) quintrel=$(realpath -e -- "$2"); shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: bench/x11/sessions.sh --quintrel PATH [--out FILE.json]" >&2; exit 2 ;;
  esac
done
[ -n "$quintrel" ] || { echo "usage: bench/x11/sessions.sh --quintrel PATH [--out FILE.json]" >&2; exit 2; }
runs=${BENCH_X11_RUNS:-5}
idle=${BENCH_X11_IDLE:-5}
keys=${BENCH_X11_KEYS:-20}
probe=${X11_PROBE:-$(dirname "$quintrel")/tests/tools/x11_probe}
tools="${BENCH_BUILD:-build-bench}/bench-x11"
[ -x "$probe" ] || { echo "bench: no x11_probe at $probe (build the target x11_probe)" >&2; exit 1; }

# shellcheck source=bench/packages.sh
source bench/packages.sh
# shellcheck source=bench/x11/server.sh
source bench/x11/server.sh
ensure_packages gcc python3 xvfb xauth libx11-dev libxdamage-dev libxtst-dev x11-utils xdotool xterm ||
  { echo "bench: needs gcc, python3, xvfb, xauth, libx11-dev, libxdamage-dev, libxtst-dev, x11-utils, xdotool, xterm" >&2; exit 1; }
mkdir -p "$tools"
cc -O2 -Wall -Wextra -o "$tools/echo" bench/x11/echo.c -lX11 -lXdamage -lXtst

work=$(mktemp -d "${TMPDIR:-/tmp}/quintrel-bench-sessions.XXXXXX")
server=""
launcher=""
cleanup() {
  [ -n "$launcher" ] && kill "$launcher" 2>/dev/null && wait "$launcher" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
start_private_server "$work" || exit 1
export FONTCONFIG_FILE="$PWD/tests/e2e/x11_fonts.conf" XDG_CACHE_HOME="$work/cache"
fc-cache >/dev/null 2>&1 || true

now_ms() { echo $(($(date +%s%N) / 1000000)); }
wait_window() { "$probe" wait-window --name "$1" --timeout 60; }

# The dialog's controls in pixels (DejaVu Sans 9 pt at 96 dots an inch).
click_control() { # X Y CX CY in dialog units
  local x=$((($1 * 7 + 2) / 4 + 6)) y=$(((((148 - $2 - $4) * 15 + 4) / 8) + ($4 * 15 / 8) / 2))
  xdotool windowfocus --sync "$dialog" mousemove --window "$dialog" "$x" "$y" click 1
}
type_keys() { xdotool windowfocus --sync "$dialog" key --clearmodifiers --delay 5 "$@"; }
start_session() { # PROGRAM PARAMETERS: in an OS/2 Window
  type_keys Escape
  xdotool type --clearmodifiers --delay 5 -- "$1"
  type_keys Tab
  xdotool type --clearmodifiers --delay 5 -- "$2"
  click_control 181 116 93 10
  type_keys alt+r
}
close_report() {
  local box
  box=$(wait_window Quintrel)
  xdotool windowfocus --sync "$box" key Return
  "$probe" wait-gone "$box" --timeout 10
}
threads() { # CPU_NS SWITCHES of quintrel's threads
  local ns=0 sw=0 task v
  for task in /proc/"$launcher"/task/*; do
    read -r v _ <"$task/schedstat" && ns=$((ns + v))
    sw=$((sw + $(awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s}' "$task/status")))
  done
  echo "$ns $sw"
}

env -u TERM -u DBUS_SESSION_BUS_ADDRESS LANG=C.UTF-8 QUINTREL_DISPLAY=x11 nice -n 5 "$quintrel" \
  </dev/null >"$work/stdout" 2>"$work/stderr" &
launcher=$!
dialog=$(wait_window QUINTREL)
: >"$work/samples"

echo "bench: throughput, $runs runs each" >&2
for _ in $(seq "$runs"); do
  start=$(now_ms)
  start_session seq "1 400000"
  close_report_at=0
  box=$(wait_window Quintrel)
  close_report_at=$(now_ms)
  xdotool windowfocus --sync "$box" key Return
  "$probe" wait-gone "$box" --timeout 10
  echo "{\"row\": \"seq_quintrel_ms\", \"value\": $((close_report_at - start))}" >>"$work/samples"
  start=$(now_ms)
  nice -n 5 xterm -fa monospace -fs 9 -geometry 80x25 -e seq 1 400000
  echo "{\"row\": \"seq_xterm_ms\", \"value\": $(($(now_ms) - start))}" >>"$work/samples"
  start=$(now_ms)
  nice -n 5 xterm -geometry 80x25 -e seq 1 400000
  echo "{\"row\": \"seq_xterm_core_ms\", \"value\": $(($(now_ms) - start))}" >>"$work/samples"
done

echo "bench: echo in the dialog, alone" >&2
type_keys Escape
sleep 0.5
"$tools/echo" "$dialog" "$keys" | sed 's/^{/{"row": "echo_alone", /' >>"$work/samples"

echo "bench: idle with ten sessions" >&2
for _ in $(seq 10); do start_session cat ""; done
sleep 2
read -r ns0 sw0 < <(threads)
sleep "$idle"
read -r ns1 sw1 < <(threads)
echo "{\"row\": \"idle10_cpu_ms\", \"value\": $(((ns1 - ns0) / 1000000))}" >>"$work/samples"
echo "{\"row\": \"idle10_switches\", \"value\": $((sw1 - sw0))}" >>"$work/samples"

echo "bench: echo in the dialog while a session floods" >&2
start_session yes ""
sleep 1
type_keys Escape
"$tools/echo" "$dialog" "$keys" | sed 's/^{/{"row": "echo_flood", /' >>"$work/samples"

python3 - "$work/samples" "${out:-}" <<'EOF'
import json, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    sample = json.loads(line)
    values = sample.get("key_ms") or [sample["value"]]
    rows.setdefault(sample["row"], []).extend(values)
lines = ["%-18s %10s %10s %10s %4s" % ("row", "median", "min", "max", "n")]
for row, values in rows.items():
    lines.append("%-18s %10.1f %10.1f %10.1f %4d" % (row, statistics.median(values), min(values), max(values), len(values)))
if "seq_quintrel_ms" in rows and "seq_xterm_ms" in rows:
    ratio = statistics.median(rows["seq_quintrel_ms"]) / statistics.median(rows["seq_xterm_ms"])
    lines.append("seq: quintrel / xterm = %.2f" % ratio)
table = "\n".join(lines)
print(table)
if sys.argv[2]:
    json.dump(rows, open(sys.argv[2], "w"), indent=1)
    open(sys.argv[2].rsplit(".", 1)[0] + ".txt", "w").write(table + "\n")
EOF
