#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, if it is missing:
# among them rsvg-convert for the icons the build renders, and the validators
# the package test runs (desktop-file-validate, appstreamcli, man, lintian).
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  dpkg-dev file
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev
  libfreetype-dev libharfbuzz-dev libfontconfig-dev
  libsdl2-dev libsdl2-image-dev zlib1g-dev libx11-dev xvfb
  fonts-noto-core fonts-sil-andika fonts-dejavu-core
  openjdk-17-jdk-headless
  clang libclang-rt-14-dev
  python3 fonttools
  librsvg2-bin desktop-file-utils appstream lintian man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "setup: installing ${missing[*]}"
  if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi
