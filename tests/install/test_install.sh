#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there:
# exactly the two programs, their manual page under both names, the user's
# guide and copyright notes, and the desktop entry; the page renders without
# a warning, the guide sends its reader to nothing the package lacks, and
# the entry opens quintrel as a window of the desktop.
#   test_install.sh BUILD_DIR QUINTREL QUINTREL_SILENT
set -euo pipefail

build=$1
quintrel=$2
silent=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

module=""
[ -e "$build/quintrel-x11.so" ] && module='
lib/quintrel/quintrel-x11.so'
expected="bin/quintrel
bin/quintrel-silent$module
share/applications/quintrel.desktop
share/doc/quintrel/copyright
share/doc/quintrel/guide.md
share/man/man1/quintrel-silent.1
share/man/man1/quintrel.1"
actual=$(cd "$prefix" && find . -mindepth 1 \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  fail "installed files differ from the expected list"
  diff <(echo "$expected") <(echo "$actual") >&2 || true
fi

# The programs are the ones built, executable by everybody.
cmp -s "$quintrel" "$prefix/bin/quintrel" || fail "bin/quintrel is not the built program"
cmp -s "$silent" "$prefix/bin/quintrel-silent" || fail "bin/quintrel-silent is not the built program"
for program in quintrel quintrel-silent; do
  [ "$(stat -c %a "$prefix/bin/$program")" = 755 ] || fail "bin/$program is not mode 755"
done

# The installed programs find the X11 display's module where it was put:
# with no X server to reach, the module itself says so.
if [ -n "$module" ]; then
  for program in quintrel quintrel-silent; do
    said=$(env -u DISPLAY QUINTREL_DISPLAY=x11 "$prefix/bin/$program" </dev/null 2>&1 >/dev/null) || true
    case $said in
      *"cannot open display"*) ;;
      *) fail "bin/$program did not load its X11 display: $said" ;;
    esac
  done
fi

# One page under both names, rendered without a warning.
man1=$prefix/share/man/man1
[ -L "$man1/quintrel-silent.1" ] && [ "$(readlink "$man1/quintrel-silent.1")" = quintrel.1 ] ||
  fail "quintrel-silent.1 is not a link to quintrel.1"
warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$man1/quintrel.1" 2>&1)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man1/quintrel-silent.1" 2>&1 | col -b)
for heading in NAME SYNOPSIS DESCRIPTION KEYS "SESSION TYPES" ENVIRONMENT DIAGNOSTICS \
               "EXIT STATUS" FILES; do
  grep -qx "$heading" <<<"$page" || fail "the page has no section $heading"
done
grep -q 'quintrel, quintrel-silent - ' <<<"$page" || fail "the page does not name both programs"
for variable in QUINTREL_DRIVES QUINTREL_DISPLAY DISPLAY NO_COLOR TERM LANG; do
  grep -qw "$variable" <<<"$page" || fail "the page does not describe $variable"
done

# The guide is for the user of the installed package: it names no script
# of this repository (they are not installed) and links only to the web or
# to a file installed beside it.
source=$(cd "$(dirname "$0")/../.." && pwd)
guide=$prefix/share/doc/quintrel/guide.md
if [ -f "$guide" ]; then
  ! grep -n 'scripts/' "$guide" >&2 || fail "the guide names the repository's scripts folder"
  while IFS= read -r script; do
    ! grep -nwF "$script" "$guide" >&2 || fail "the guide names the repository's script $script"
  done < <(find "$source/scripts" "$source/tests" "$source/bench" "$source/debian" \
             -name '*.sh' -printf '%f\n' 2>/dev/null | LC_ALL=C sort -u)
  while IFS= read -r target; do
    target=${target%%#*}
    case $target in
      http://* | https://* | mailto:* | "") ;;
      *) [ -e "$(dirname "$guide")/$target" ] || fail "the guide links to $target, which is not installed" ;;
    esac
  done < <(grep -oE '\]\([^) ]+' "$guide" | cut -c3-)
fi

# The desktop entry starts quintrel from the menu, as a window of the desktop.
entry=$prefix/share/applications/quintrel.desktop
for line in '[Desktop Entry]' 'Type=Application' 'Exec=quintrel' 'Terminal=false'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
done
grep -qE '^Categories=(.*;)?Utility;' "$entry" || fail "the desktop entry is not in Utility"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "install: all files as expected"
