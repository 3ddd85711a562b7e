#!/usr/bin/env bash
# Builds everything with 32-bit pointers, as on the original system, in
# build-32 and runs its unit tests. The build proves the records' layout
# (the checks in platform/include/os2/layouts.h hold only there) and that
# the code makes no 64-bit assumption. Installs the multilib compiler, the
# 32-bit ncurses and libvterm and GoogleTest's sources with apt-get if any is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

need() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

need cmake ninja-build g++-multilib lib32ncurses-dev googletest
# libvterm has no lib32 package: its i386 build comes from the i386
# architecture of the package archive.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  [ "$(id -u)" -ne 0 ] && sudo="sudo" || sudo=""
  $sudo dpkg --add-architecture i386
  $sudo apt-get update -q
fi
need libvterm-dev:i386

# Some kernels (as in some virtual machines) cannot run 32-bit x86
# programs; the tests then run under qemu's user-mode emulator.
emulator=""
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
echo 'int main() { return 0; }' | g++ -m32 -x c++ - -o "$check/native"
if ! "$check/native" 2>/dev/null; then
  need qemu-user
  emulator=qemu-i386
  echo "32-bit programs run under $emulator"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

echo "== 32-bit build"
PKG_CONFIG_LIBDIR=/usr/lib/i386-linux-gnu/pkgconfig \
cmake -S . -B build-32 -G Ninja -DQUINTREL_WERROR=ON "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/m32.cmake -DQUINTREL_GTEST_SOURCE_DIR=/usr/src/googletest \
  -DQUINTREL_X11=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" >/dev/null
cmake --build build-32 -j"$(nproc)"
# A build that silently came out 64-bit would prove nothing.
[ "$(od -An -tu1 -j4 -N1 build-32/quintrel | tr -d ' ')" = 1 ] || {
  echo "build-32/quintrel is not a 32-bit program" >&2
  exit 1
}

# Under the emulator a child process is a fork inside qemu: a child that
# runs the 32-bit test program again (another queue holder, a death test)
# needs the kernel to run it, and a failed exec of a started program is not
# reported back through posix_spawn (nor is a busy executable). The tests
# that need either are left to a native run.
# Installing is the native build's test.
exclude='^install\.'
if [ -n "$emulator" ]; then
  exclude='^install\.|QueuesTest\.(ANameHeldByAnotherProcess|AnotherProcessAsking|ANameIsFreeAgainOnceItsHolder)|BeginThreadExit\.|EnvironmentSplitState\.NoTextGivenYetGivesNoItem|(SessionFailures|StartAppFailures)\..*/(NoExecuteBit|NotAProgram)|SpawnErrors\.AProgramBeingWritten'
fi

# Starting a process under the emulator costs a good part of a second:
# the test programs run their cases many to a process. A fault on a stack
# that has grown through hundreds of cases is not the emulator's to catch:
# the stack-overflow cases run in a process of their own.
echo "== 32-bit unit tests"
python3 scripts/run-gtests.py build-32 --label-exclude e2e --exclude "$exclude" \
  --own-process 'TerminalStackOverflow\.' --process-per-suite
# The checks of the tree that are not test programs' cases.
ctest --test-dir build-32 --output-on-failure --no-tests=error -LE e2e -E "$exclude" -R '^(layers|layout)\.'
