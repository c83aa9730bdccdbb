#!/usr/bin/env bash
# Builds symtext's packages into dist/, each from a build folder of its own
# made afresh: symtext_<version>_amd64.deb and symtext_<version>_arm64.deb,
# the Debian packages of the Linux build for x86-64 and (cross-compiled) for
# 64-bit ARM, and symtext-<version>-win32.zip, the static 32-bit Windows
# program with its README, licence and manual. tests/package_test.py checks
# them; tools/reproduce.sh builds them again elsewhere and compares.
#   tools/package.sh            from the package presets' builds, made afresh
#   tools/package.sh --tested   from the builds that the test command made and
#                               tested (the release, aarch64 and win32 presets'),
#                               which must be there; tools/reproduce.sh then
#                               shows that a build of the package presets alone
#                               gives the same bytes
set -euo pipefail
# Files and folders in the packages get the modes a package should have,
# whatever umask the caller has: cpack takes some of them from the files it
# stages. dpkg-buildpackage sets the same umask.
umask 022
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
dist="$root/dist"
tested=no
case ${1:-} in
  "") ;;
  --tested) tested=yes ;;
  *) echo "usage: tools/package.sh [--tested]" >&2; exit 2 ;;
esac
cd "$root" # the presets are read from here
rm -rf "$dist"
[ "$tested" = yes ] || rm -rf "$root/build-package" "$root/build-package-arm64" "$root/build-package-win32"
mkdir -p "$dist"

package() { # preset, which builds in build-PRESET (build for release)
  local folder="$root/build-$1"
  [ "$1" != release ] || folder="$root/build"
  if [ "$tested" = yes ]; then
    [ -f "$folder/CMakeCache.txt" ] || { echo "tools/package.sh: no build in $folder to pack" >&2; exit 1; }
  else
    cmake --preset "$1" >/dev/null
  fi
  cmake --build --preset "$1" -j "$jobs"
  rm -rf "$folder/cpack"
  (cd "$folder" && cpack -B "$folder/cpack")
  shopt -s nullglob
  local made=("$folder"/cpack/*.deb "$folder"/cpack/*.zip)
  shopt -u nullglob
  if [ ${#made[@]} -ne 1 ]; then
    echo "cpack should have made one package in $folder/cpack, and made ${#made[@]}" >&2
    exit 1
  fi
  cp "${made[@]}" "$dist/"
}

if [ "$tested" = yes ]; then
  presets=(release aarch64 win32)
else
  presets=(package package-arm64 package-win32)
fi
echo "== Debian package, amd64"
package "${presets[0]}"
echo "== Debian package, arm64"
package "${presets[1]}"
echo "== Windows zip"
package "${presets[2]}"
ls -l "$dist"
