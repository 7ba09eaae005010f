#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the client need.
# Idempotent: packages that are already installed are skipped, and apt is not touched at all
# when nothing is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git mold clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-webengine-dev qt6-pdf-dev
  libqt6svg6 qt6-qpa-plugins qt6-image-formats-plugins libgl-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-tools
  nlohmann-json3-dev qcoro-qt6-dev librlottie-dev libcpp-httplib-dev libssl-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core fonts-noto-color-emoji fontconfig
  openssl dpkg-dev desktop-file-utils nsis
  dbus at-spi2-core python3-pyatspi
  g++-mingw-w64-x86-64-posix
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
