#!/usr/bin/env bash
# Builds the Debian package quintrel_<version>_<arch>.deb from the programs
# of the build tree (build/, as scripts/test.sh makes it) into build/package
# and inspects it: its contents, its control data, and lintian's verdict
# (errors fail the script). Installs what it needs with apt-get if missing.
#   scripts/package.sh            builds and checks the package
#   scripts/package.sh --try      also installs it with apt-get, runs
#                                 quintrel from the PATH in tmux, and purges
#                                 it again (as root; changes this machine)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config libncurses-dev libvterm-dev dpkg-dev lintian)
[ "${1:-}" = --try ] && packages+=(tmux)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

echo "== build"
cmake -S . -B build -G Ninja -DQUINTREL_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build -j"$(nproc)" --target quintrel quintrel-silent

echo "== package"
rm -rf build/package
cpack --config build/CPackConfig.cmake -B build/package >/dev/null
deb=$(ls build/package/quintrel_*.deb)
echo "$deb"

echo "== contents"
dpkg-deb -c "$deb"
echo "== control"
dpkg -I "$deb"
echo "== lintian"
# Errors fail; warnings and notes are printed (docs/building.md says which
# remain, and why).
lintian --fail-on error --display-info "$deb"

if [ "${1:-}" = --try ]; then
  echo "== install, run from the PATH, purge"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y -q "./$deb"
  man -w quintrel-silent >/dev/null
  session=quintrel-package-try
  tmux() { command tmux -L "$session" "$@"; }
  tmux kill-server 2>/dev/null || true
  tmux new-session -d -s "$session" -x 80 -y 24 "quintrel; sleep 5"
  shown=""
  for _ in $(seq 1 50); do
    shown=$(tmux capture-pane -p -t "$session")
    grep -q QUINTREL <<<"$shown" && break
    sleep 0.1
  done
  tmux send-keys -t "$session" M-e
  tmux kill-server 2>/dev/null || true
  grep -q QUINTREL <<<"$shown" || { echo "quintrel did not show its dialog" >&2; exit 1; }
  echo "quintrel ran from $(command -v quintrel)"
  $sudo apt-get purge -y -q quintrel
  left=$(dpkg -L quintrel 2>/dev/null || true)
  for path in /usr/bin/quintrel /usr/bin/quintrel-silent /usr/share/doc/quintrel \
              /usr/lib/quintrel /usr/share/man/man1/quintrel.1.gz \
              /usr/share/applications/quintrel.desktop; do
    [ ! -e "$path" ] || left+=" $path"
  done
  [ -z "$left" ] || { echo "left behind after purge: $left" >&2; exit 1; }
  echo "purged: nothing left"
fi
