# Sourced by the benchmark scripts: installing the Debian packages a
# benchmark needs (its tools and its peers).

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; elif sudo -n true 2>/dev/null; then sudo "$@"; else return 1; fi
}

# Installs Debian packages that are missing; false if they cannot be.
ensure_packages() {
  local missing=()
  for pkg in "$@"; do
    # dpkg-query, not dpkg -s: a library installed for two architectures
    # (libvterm0 for amd64 and i386) is two packages to dpkg -s.
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} = 0 ] && return 0
  command -v apt-get >/dev/null || return 1
  echo "bench: installing ${missing[*]}" >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null 2>&1 && return 0
  as_root apt-get update -qq >/dev/null 2>&1 &&
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null 2>&1
}
