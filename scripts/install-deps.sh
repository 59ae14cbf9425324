#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run.
# Idempotent: when everything is installed it only checks and returns.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # libraries
  qt6-base-dev libjpeg62-turbo-dev libgif-dev libsdl2-mixer-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # headless display, screenshots, a General MIDI sound font for music,
  # the desktop's checker of desktop entries
  libx11-dev
  xvfb xauth x11-utils xdotool imagemagick timgm6mb-soundfont desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
