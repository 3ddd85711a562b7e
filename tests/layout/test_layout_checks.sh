#!/usr/bin/env bash
# The layout checks of the platform's records stop the build on a field out
# of order, of the wrong width or missing: each fault below is made in a copy
# of the platform's headers, and a program including them must not compile.
# Offsets are checked only where pointers are 32 bits wide, so the faults
# that keep every width are expected to pass unnoticed elsewhere.
#   test_layout_checks.sh INCLUDE_DIR COMPILER [FLAGS...]
set -euo pipefail

include=$1
shift
compiler=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '#include <os2.h>
int main() { return 0; }' >"$work/program.cpp"

compiles() { "${compiler[@]}" -std=c++20 -fsyntax-only -I"$1" "$work/program.cpp" 2>/dev/null; }

compiles "$include" || { echo "FAIL: the headers as they are do not compile" >&2; exit 1; }
narrow=0
echo 'static_assert(sizeof(void *) == 4);' | "${compiler[@]}" -std=c++20 -fsyntax-only -x c++ - \
  2>/dev/null && narrow=1

failures=0
# file|text|replacement|caught where pointers are 64 bits wide too (1) or not (0)
while IFS='|' read -r file from to wide; do
  rm -rf "$work/include"
  cp -r "$include" "$work/include"
  python3 - "$work/include/$file" "$from" "$to" <<'PY'
import sys
path, old, new = sys.argv[1], sys.argv[2].replace("\\n", "\n"), sys.argv[3].replace("\\n", "\n")
text = open(path).read()
assert old in text, f"{old!r} not in {path}"
open(path, "w").write(text.replace(old, new, 1))
PY
  expect_caught=$((narrow || wide))
  if compiles "$work/include"; then caught=0; else caught=1; fi
  if [ "$caught" -ne "$expect_caught" ]; then
    echo "FAIL: $file: '$from' -> '$to' caught=$caught, expected $expect_caught" >&2
    failures=$((failures + 1))
  fi
done <<'FAULTS'
os2/sessions.h|  USHORT Related;\n  USHORT FgBg;|  USHORT FgBg;\n  USHORT Related;|0
os2/sessions.h|  ULONG PgmHandle;|  USHORT PgmHandle;|1
os2/sessions.h|  PSZ IconFile;\n|\n|1
os2/sessions.h|  ULONG ObjectBuffLen;|  ULONG ObjectBuffLen;\n  ULONG ulExtra;|0
os2/shell.h|  ULONG Length;\n  PROGTYPE progt;|  PROGTYPE progt;\n  ULONG Length;|0
os2/shell.h|  ULONG fbVisible;|  USHORT fbVisible;|1
os2/shell.h|  CHAR szSwtitle[MAXNAMEL + 4];|  CHAR szSwtitle[MAXNAMEL];|1
os2/shell.h|  HWND hwnd;\n  HWND hwndIcon;|  HWND hwndIcon;\n  HWND hwnd;|0
os2/windows.h|  LONG y;\n  LONG x;|  LONG x;\n  LONG y;|0
os2/windows.h|  ULONG ulReserved2;|  ULONG ulReserved2;\n  ULONG ulReserved3;|1
os2/queues.h|  PID pid;\n  ULONG ulData;|  ULONG ulData;\n  PID pid;|0
FAULTS

if [ "$failures" -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "layout checks: every fault caught where expected"
