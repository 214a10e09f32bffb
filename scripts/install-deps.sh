#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test TESSARIN.
# Only packages that are missing are installed; safe to run again.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libqpdf-dev qpdf zlib1g-dev
  libfontconfig-dev libfreetype-dev libharfbuzz-dev fonts-dejavu-core
  googletest libgtest-dev libgmock-dev
  poppler-utils libpoppler-cpp-dev mupdf-tools ghostscript fonts-urw-base35
  clang libclang-rt-14-dev
  xvfb xauth locales
  openbox # a window manager on Xvfb, for the test of message-box titles
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
