#!/usr/bin/env bash
# Measures the real program in a terminal: time from start to the painted
# dialog, processor time used while idle, and memory. Prints the figures;
# asserts nothing.
#   bench/measure.sh [path-to-binary] [idle-seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${1:-build/quintrel}"
idle="${2:-5}"
sock="quintrel-bench-$$"
out="$(mktemp -d)"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$out"' EXIT

ticks=$(getconf CLK_TCK)
start_ns=$(date +%s%N)
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 24 \
  "env LANG=C.UTF-8 TERM=xterm-256color $bin; sleep 1"
until tmux -L "$sock" capture-pane -p | grep -q QUINTREL; do
  now=$(date +%s%N)
  if (( (now - start_ns) > 10000000000 )); then echo "dialog never appeared"; exit 1; fi
  sleep 0.002
done
painted_ns=$(date +%s%N)
pid=$(pgrep -n -f "^$bin$" || pgrep -n "$(basename "$bin")")

cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu)
sleep "$idle"
after=$(cpu)
rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")

echo "start to painted dialog: $(( (painted_ns - start_ns) / 1000000 )) ms (includes tmux start-up and 2 ms screen polling)"
echo "processor time while idle for ${idle} s: $(( (after - before) * 1000 / ticks )) ms"
echo "peak resident memory: ${rss} kB"
