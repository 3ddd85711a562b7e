# The private X server of the X11 benchmarks (sourced): Xvfb at 1024x768,
# 24 bits, 96 dots an inch, not listening on TCP, with a cookie of its own,
# niced as the measured programs are (the machine may be shared).
#
# start_private_server WORK: starts it with its files in the folder WORK;
# sets `server` (its process, for the caller to end), DISPLAY and
# XAUTHORITY.
start_private_server() {
  local work=$1 cookie number
  cookie=$(mcookie)
  xauth -q -f "$work/server.auth" add :0 . "$cookie" 2>/dev/null
  mkfifo "$work/displayfd"
  nice -n 5 Xvfb -displayfd 3 -auth "$work/server.auth" -screen 0 1024x768x24 -nolisten tcp \
    -noreset -dpi 96 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
  server=$!
  read -r -t 10 number <"$work/displayfd" || { echo "bench: Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$number" XAUTHORITY="$work/client.auth"
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie" 2>/dev/null
}
