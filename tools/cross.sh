#!/usr/bin/env bash
# Cross-builds symtext and its tests with Debian's cross compilers and runs
# the unit and process-level tests under qemu-user: for Linux on 64-bit ARM
# (aarch64: little-endian and without SSE2, so the portable paths run), on
# IBM Z (s390x: big-endian, so a read that leans on the host's byte order
# shows) and on 32-bit x86 (i686: a size_t and pointers of 32 bits, as on the
# program's own platform, so an offset or a room that wraps there shows; it
# runs on any machine, where wine may not run the 32-bit Windows build). The
# process tests hold every dump byte for byte, so each must give the bytes
# it gives on x86-64.
#   tools/cross.sh [TARGET...]   aarch64, s390x and i686 unless named
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cd "$root" # the presets are read from here

[ $# -gt 0 ] || set -- aarch64 s390x i686
for target in "$@"; do
  case $target in
    aarch64 | s390x) qemu=qemu-$target ;;
    i686) qemu=qemu-i386 ;;
    *) echo "tools/cross.sh: no cross build for $target" >&2; exit 2 ;;
  esac
  echo "== Linux on $target: build, and its tests under $qemu"
  cmake --preset "$target" >/dev/null
  cmake --build --preset "$target" -j "$jobs"
  ctest --preset "$target" -j "$jobs"
done
