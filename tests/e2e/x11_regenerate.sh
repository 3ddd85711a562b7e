#!/usr/bin/env bash
# Rewrites the screenshots that the X11 end-to-end tests compare with
# (tests/e2e/x11_reference/): reruns every X11 test script on BUILD/quintrel
# with X11_REGENERATE=1. Look at the new pictures before committing them.
#
#   bash tests/e2e/x11_regenerate.sh BUILD
set -u
cd "$(dirname "$0")/../.." || exit 2
build=$(realpath -e -- "${1:?usage: x11_regenerate.sh BUILD}") || exit 2
[ -x "$build/quintrel" ] || { echo "no quintrel in $build" >&2; exit 2; }
status=0
found=0
for script in tests/e2e/test_x11*.sh; do
  [ -f "$script" ] || continue
  found=1
  echo "== $script"
  X11_REGENERATE=1 bash "$script" "$build/quintrel" || status=1
done
[ "$found" = 1 ] || echo "no X11 test scripts (tests/e2e/test_x11*.sh)" >&2
git status --short -- tests/e2e/x11_reference
exit "$status"
