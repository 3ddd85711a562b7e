#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, if any is
# missing. Runs apt-get only when something is missing.
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config libncurses-dev libvterm-dev libgtest-dev libgmock-dev
          googletest tmux vim-tiny clang libclang-rt-dev ccache python3
          # The X11 display: Xlib, Xft and fontconfig.
          libx11-dev libxft-dev libfontconfig1-dev
          # The X11 tests: a private server, keys, the probe's libraries, one font.
          xvfb xauth xdotool libpng-dev libxdamage-dev libxtst-dev fonts-dejavu-core x11-utils
          # A small EWMH window manager for the tests of the desktop's windows,
          # and a graphical program that names its process on its window.
          openbox xterm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
