#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the app need.
# Idempotent: packages already present are left as they are.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ lld ccache pkg-config
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-charts-dev qt6-svg-dev qt6-declarative-dev qt6-multimedia-dev
  qt6-positioning-dev qt6-webengine-dev qt6-webengine-dev-tools qt6-pdf-dev
  libgl-dev libxkbcommon-dev gstreamer1.0-plugins-base
  # libraries
  libsqlite3-dev libicu-dev libplist-dev libzxing-dev libsodium-dev
  qtkeychain-qt6-dev libcpp-httplib-dev libexiv2-dev libfontconfig-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev valgrind
  # fonts (offscreen text) and the build-time font tool
  fonts-dejavu-core fonttools
  # the store's accessor generator runs at build time
  python3
  # running the app without a display
  xvfb xauth
  # the fuzz targets under fuzz/ (clang's libFuzzer and sanitizers)
  clang-16 libclang-rt-16-dev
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

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
