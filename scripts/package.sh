#!/usr/bin/env bash
# Builds the Debian packages of the client (darvel-academy) and of the demo academy server
# (darvel-academy-demo-server) from a release tree in build-package/, and puts them in dist/.
# Works on a clean clone: it installs what is missing first. Extra arguments go to CMake, for
# example the release update key: scripts/package.sh -DACADEMY_UPDATE_PUBLIC_KEY=BASE64KEY
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$ROOT/scripts/setup.sh"

package_build="${DARVEL_PACKAGE_BUILD_DIR:-$ROOT/build-package}"
dist="${DARVEL_DIST_DIR:-$ROOT/dist}"
cmake -S "$ROOT" -B "$package_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DACADEMY_BUILD_TESTS=OFF -DACADEMY_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$package_build" -j "$(nproc)" --target darvel-academy darvel-academy-server

rm -rf "$package_build/packages"
(cd "$package_build" && cpack -G DEB -B "$package_build/packages" >/dev/null)
mkdir -p "$dist"
cp "$package_build"/packages/*.deb "$dist/"
for deb in "$package_build"/packages/*.deb; do
  echo "$dist/$(basename "$deb")"
done
