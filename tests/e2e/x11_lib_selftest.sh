#!/usr/bin/env bash
# Shows that the X11 helpers work, on xmessage and on a small client of the
# tests with known windows (BUILD/tests/tools/x11_sample_window), not on
# the product: waiting for a window by pid and by title, its properties, a
# transient box, pixels, a screenshot written as a reference and compared
# with itself and with a changed picture, keys, the desktop's close button
# and the program's end.
#
#   bash tests/e2e/x11_lib_selftest.sh BUILD
set -u
build=$(realpath -e -- "${1:?usage: x11_lib_selftest.sh BUILD}") || exit 2
export X11_PROBE="$build/tests/tools/x11_probe"
# shellcheck source=tests/e2e/x11_lib.sh
source "$(dirname "$0")/x11_lib.sh"
command -v xmessage >/dev/null || { echo "SKIP: xmessage is not installed" >&2; exit 77; }
# The references of this test are its own, made as it runs.
X11_REFERENCE_DIR="$X11_DIR/reference"

x11_step "a window found by its title, with its properties"
x11_start xmessage -- -name selftest -title "Self test" -default okay "hello, world"
x11_wait_window --name "Self test"
window=$X11_WINDOW
[ "$(x11_info "$window" class)" = "selftest,Xmessage" ] ||
  x11_fail "class: $(x11_info "$window" class)"
[ "$(x11_info "$window" mapped)" = 1 ] || x11_fail "not mapped"
[ "$(x11_info "$window" transient_for)" = 0 ] || x11_fail "transient for a window"
case $(x11_info "$window" size) in
  [1-9]*x[1-9]*) ;;
  *) x11_fail "size: $(x11_info "$window" size)" ;;
esac

x11_step "a screenshot kept as a reference, then matched"
X11_REGENERATE=1 x11_shot_compare message "$window"
[ -s "$X11_REFERENCE_DIR/message.png" ] || x11_fail "no reference written"
x11_shot_compare message "$window"

x11_step "a changed reference is told apart, and the failure says why"
# A reference of the same size, all black: every pixel differs.
x11_probe compare "$X11_REFERENCE_DIR/message.png" "$X11_REFERENCE_DIR/message.png" >/dev/null ||
  x11_fail "a picture differs from itself"
cp "$X11_DIR/shots/message.png" "$X11_DIR/black.png"
python3 - "$X11_DIR/black.png" <<'PY' || x11_fail "cannot draw the black picture"
import struct, sys, zlib
path = sys.argv[1]
data = open(path, 'rb').read()
width, height = struct.unpack('>II', data[16:24])
raw = b''.join(b'\0' + b'\0' * (width * 3) for _ in range(height))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
open(path, 'wb').write(png)
PY
cp "$X11_DIR/black.png" "$X11_REFERENCE_DIR/black.png"
output=$( (x11_shot_compare black "$window") 2>&1) &&
  x11_fail "a black reference matched the window: $output"
case $output in
  *"differs from its reference"*) ;;
  *) x11_fail "the failure does not say why: $output" ;;
esac
[ -s "$X11_DIR/shots/black.diff.png" ] || x11_fail "no picture of the differences"
# The failing subshell must leave the server, the program and the folder alone.
kill -0 "$X11_PID" 2>/dev/null || x11_fail "the program was ended by a failed check"
[ -d "$X11_DIR/shots" ] || x11_fail "the temporary folder went with a failed check"

x11_step "a pixel of the window"
case $(x11_probe pixel "$window" 0 0) in
  "#"[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]) ;;
  *) x11_fail "pixel: $(x11_probe pixel "$window" 0 0)" ;;
esac

x11_step "a key: Return presses the default button, the program ends with its code"
x11_key "$window" Return
x11_wait_gone "$window"
x11_wait_exit
[ "$X11_STATUS" = 0 ] || x11_fail "xmessage ended with $X11_STATUS after Return"

x11_step "the desktop's close button"
x11_start xmessage -- -name selftest -title "Second" "bye"
x11_wait_window --name "Second"
window=$X11_WINDOW
x11_close "$window"
x11_wait_gone "$window"
x11_wait_exit
# xmessage ends with 1 when its window is closed by the desktop.
[ "$X11_STATUS" = 1 ] || x11_fail "xmessage ended with $X11_STATUS after WM_DELETE_WINDOW"

x11_step "a window that never comes is a failure, not a hang"
x11_start xmessage -- -title "Third" "third"
output=$( (X11_TIMEOUT=1 x11_wait_window --name "No such window") 2>&1) &&
  x11_fail "found a window that does not exist"
case $output in
  *"no window --name No such window within 1s"*) ;;
  *) x11_fail "the failure does not say why: $output" ;;
esac

sample="$build/tests/tools/x11_sample_window"

x11_step "a window found by its pid, every property as the client set it"
x11_start "$sample"
x11_wait_window
main=$X11_WINDOW
while read -r key expected; do
  [ "$(x11_info "$main" "$key")" = "$expected" ] ||
    x11_fail "$key: '$(x11_info "$main" "$key")', not '$expected'"
done <<TABLE
title Sample ✓
class sample,Sample
pid $X11_PID
size 200x100
min 150x80
max 400x300
transient_for 0
state _NET_WM_STATE_ABOVE
type _NET_WM_WINDOW_TYPE_NORMAL
mapped 1
TABLE

x11_step "pixels in the window's colours"
x11_wait_painted "$main"
while read -r x y expected; do
  [ "$(x11_probe pixel "$main" "$x" "$y")" = "$expected" ] ||
    x11_fail "pixel $x,$y: $(x11_probe pixel "$main" "$x" "$y"), not $expected"
done <<TABLE
15 15 #ff0000
45 15 #0000ff
199 99 #ffffff
TABLE

x11_step "a key opens a transient box, found by its title; Escape closes it"
x11_key "$main" m
x11_wait_window --name "Sample box"
box=$X11_WINDOW
[ "$box" != "$main" ] || x11_fail "the box is the main window"
[ "$(x11_info "$box" transient_for)" = "$main" ] ||
  x11_fail "the box is transient for '$(x11_info "$box" transient_for)', not $main"
[ "$(x11_info "$box" type)" = "_NET_WM_WINDOW_TYPE_DIALOG" ] || x11_fail "box type"
[ "$(x11_info "$box" class)" = "box,Sample" ] || x11_fail "box class"
x11_key "$box" Escape
x11_wait_gone "$box"

x11_step "the close button ends the client with its own status"
x11_close "$main"
x11_wait_gone "$main"
x11_wait_exit
[ "$X11_STATUS" = 3 ] || x11_fail "the client ended with $X11_STATUS"

x11_step "a title given after the window is shown is waited for"
x11_start "$sample" -- --title-after-map
x11_wait_window --name "Sample ✓"
[ "$(x11_info "$X11_WINDOW" pid)" = "$X11_PID" ] || x11_fail "another window"

echo "PASS"
