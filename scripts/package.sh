#!/usr/bin/env bash
# Builds the Debian package the way Debian builds it (dpkg-buildpackage from
# debian/, the project's tests left out) in build/package, and checks it:
# lintian --pedantic (an error or a warning fails; notes are shown) and
# hardening-check on both programs and the X11 display's module. Installs
# what it needs with apt-get when missing.
#   scripts/package.sh            builds and checks the package
#   scripts/package.sh --try      also installs it, runs quintrel --version,
#                                 finds its manual page, runs the package's
#                                 own test (debian/tests) and purges it again
#                                 (as root; unless a quintrel was installed
#                                 before: then it leaves that one alone and
#                                 says so). It leaves the machine's packages
#                                 as it found them: whatever its apt-get
#                                 installed (the tools, the package's
#                                 dependencies) is purged again at its end,
#                                 even a failed one, and nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

try=0
case "${1:-}" in
  "") ;;
  --try) try=1 ;;
  *) echo "usage: scripts/package.sh [--try]" >&2; exit 2 ;;
esac

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The packages installed now, one a line, sorted.
installed_now() {
  dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' 2>/dev/null |
    awk '$1 ~ /^.i/ { print $2 }' | LC_ALL=C sort
}

# apt-get install, noting what it added. dpkg's lock keeps any other
# installation out while it runs, so what is new afterwards is its own.
added=()
apt_install() {
  local before after status=0
  before=$(installed_now)
  "${sudo[@]}" apt-get install -y -q "$@" || status=$?
  after=$(installed_now)
  mapfile -t -O ${#added[@]} added < <(LC_ALL=C comm -13 <(echo "$before") <(echo "$after"))
  return $status
}

# With --try: purges what apt_install added that is still there, and
# nothing that was there before.
remove_added() {
  local left=() p
  for p in "${added[@]}"; do
    installed "$p" && left+=("$p")
  done
  [ ${#left[@]} -eq 0 ] && return 0
  echo "== purging what this script installed: ${left[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -q "${left[@]}" >/dev/null ||
    echo "could not purge: ${left[*]}" >&2
}
[ "$try" = 1 ] && trap remove_added EXIT

packages=(build-essential debhelper devscripts lintian fakeroot man-db
          cmake ninja-build pkg-config libncurses-dev libvterm-dev
          libx11-dev libxft-dev libfontconfig1-dev)
[ "$try" = 1 ] && packages+=(tmux)
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "== installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  apt_install --no-install-recommends "${missing[@]}"
fi
# What debian/control asks for, should the list above fall behind it.
dpkg-checkbuilddeps

version=$(dpkg-parsechangelog -S Version)
out=build/package
src=$out/quintrel-$version

echo "== source tree in $src"
rm -rf "$out"
mkdir -p "$src"
# The tracked and the new files of this tree, without build folders.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - | tar -xf - -C "$src"

echo "== dpkg-buildpackage"
jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2
# ccache, when present, keeps rebuilds of the same tree quick; the objects
# are the compiler's own, so the package is the same.
command -v ccache >/dev/null && export CMAKE_CXX_COMPILER_LAUNCHER=ccache
(cd "$src" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b) \
  >"$out/build.log" 2>&1 || { tail -40 "$out/build.log" >&2; echo "build failed: $out/build.log" >&2; exit 1; }
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$out/quintrel_${version}_${arch}.deb
changes=$out/quintrel_${version}_${arch}.changes
[ -f "$deb" ] || { echo "no $deb" >&2; exit 1; }
echo "$deb"
sha256sum "$deb"

echo "== contents"
dpkg-deb -c "$deb"
echo "== control"
dpkg-deb -I "$deb"

echo "== lintian --pedantic"
lintian --pedantic --display-info --fail-on error,warning "$changes"

echo "== hardening-check"
unpacked=$out/unpacked
dpkg-deb -x "$deb" "$unpacked"
# Stack protector, fortified functions, RELRO, immediate binding and PIE must
# all be found. Control-flow protection (-fcf-protection) is not among
# Debian 12's build flags, so it is not asked for.
hardening-check --nocfprotection "$unpacked/usr/bin/quintrel" "$unpacked/usr/bin/quintrel-silent" \
  "$unpacked/usr/lib/quintrel/quintrel-x11.so"

[ "$try" = 1 ] || exit 0

echo "== install, run, purge"
if installed quintrel || [ -e /usr/bin/quintrel ]; then
  echo "quintrel is installed already (not by this script): not installing or purging it"
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
apt_install "./$deb"
status=0
quintrel --version || status=1
man -w quintrel || status=1
man -w quintrel-silent || status=1
bash debian/tests/start-and-report || status=1
# quintrel, the libraries it brought along and the tools installed above.
remove_added
added=()
left=""
for path in /usr/bin/quintrel /usr/bin/quintrel-silent /usr/lib/quintrel /usr/share/doc/quintrel \
            /usr/share/man/man1/quintrel.1.gz /usr/share/man/man1/quintrel-silent.1.gz \
            /usr/share/applications/quintrel.desktop; do
  [ ! -e "$path" ] || left+=" $path"
done
[ -z "$left" ] || { echo "left behind after purge:$left" >&2; exit 1; }
echo "purged: nothing left"
[ "$status" = 0 ] || { echo "the installed package failed a check" >&2; exit 1; }
