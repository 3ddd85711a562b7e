#!/usr/bin/env bash
# The launcher's idle cost with graphical programs running: on a private
# Xvfb with openbox, quintrel starts ten xterms as "Presentation Manager"
# programs (Foreground No, WinStartApp); once their windows are found and
# every limit has passed, the launcher's processor time (all its threads,
# /proc/PID/task/*/stat) and context switches (voluntary and not, from
# /proc/PID/task/*/status) are read before and after an idle span.
# Prints one line of figures; asserts nothing.
#
#   bench/x11/idle_programs.sh BUILD/quintrel [PROGRAMS] [SECONDS]
set -u
source "$(dirname "$0")/../../tests/e2e/x11_lib.sh"
program=${1:?usage: idle_programs.sh BUILD/quintrel [PROGRAMS] [SECONDS]}
count=${2:-10}
span=${3:-5}
xterm_path=$(command -v xterm) || { echo "xterm is not installed" >&2; exit 77; }

# wait_window NAME: a visible window titled NAME exactly, in X11_WINDOW.
wait_window() {
  local deadline=$((SECONDS + X11_TIMEOUT)) found
  for (( ; ; )); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$found" ] && break
    [ $SECONDS -lt $deadline ] || x11_fail "no window '$1' within ${X11_TIMEOUT}s"
    sleep 0.05
  done
  X11_WINDOW=$found
}
# Processor ticks (user + system) and context switches of every thread.
ticks() { cat /proc/"$X11_PID"/task/*/stat | awk '{ sub(/.*\) /, ""); t += $12 + $13 } END { print t }'; }
switches() { cat /proc/"$X11_PID"/task/*/status | awk '/ctxt_switches/ { s += $2 } END { print s }'; }

# The probe beside the program, as x11_start finds it (the server starts first).
: "${X11_PROBE:=$(dirname "$(realpath -e -- "$program")")/tests/tools/x11_probe}"
x11_start_wm
x11_start "$program" QUINTREL_DISPLAY=x11
wait_window QUINTREL
dialog=$X11_WINDOW
pids=()
for i in $(seq 1 "$count"); do
  x11_key "$dialog" Escape
  x11_type "$dialog" "$xterm_path"
  x11_key "$dialog" Tab
  x11_type "$dialog" "-title idle-$i -e sleep 600"
  click_control 181 126 103 10 # Presentation Manager
  click_control 97 31 65 10    # WinStartApp
  x11_key "$dialog" alt+r
  wait_window "idle-$i"
  pids+=("$(x11_info "$X11_WINDOW" pid)")
done
# Past the give-back limit of the last one (5 s).
sleep 6
t0=$(ticks) s0=$(switches)
sleep "$span"
t1=$(ticks) s1=$(switches)
echo "programs=$count idle_seconds=$span processor_ticks=$((t1 - t0)) context_switches=$((s1 - s0)) threads=$(ls /proc/"$X11_PID"/task | wc -l)"
kill "${pids[@]}" 2>/dev/null
x11_close "$dialog"
x11_wait_exit
