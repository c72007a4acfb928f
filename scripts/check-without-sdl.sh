#!/usr/bin/env bash
# By hand, as root: builds with -DBRAM_SDL=OFF in a minimal Debian 12 root
# (debootstrap) that has no SDL package at all, and runs every test there.
#   bash scripts/check-without-sdl.sh [ROOT]   (default ROOT: /tmp/brambleton-nosdl-deb12)
# The root is made on the first run and reused after; the committed tree
# (git HEAD) is what gets built.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
root="${1:-/tmp/brambleton-nosdl-deb12}"

. "$src/scripts/debian12-root.sh"
in_root apt-get update > /dev/null
# What scripts/setup.sh installs, less SDL and the JDK.
in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev nlohmann-json3-dev \
  libfreetype-dev libharfbuzz-dev libfontconfig-dev fonts-noto-core fonts-sil-andika fonts-dejavu-core \
  librsvg2-bin desktop-file-utils appstream lintian man-db file" > /dev/null
if in_root dpkg-query -W -f='${Package}\n' | grep -i sdl; then
  echo "check-without-sdl: an SDL package is installed in $root" >&2
  exit 1
fi

rm -rf "$root/src/brambleton"
mkdir -p "$root/src/brambleton"
git -C "$src" archive HEAD | tar -x -C "$root/src/brambleton"
in_root cmake -S /src/brambleton -B /src/brambleton/build -DBRAM_SDL=OFF -DBRAM_WERROR=ON > /dev/null
in_root cmake --build /src/brambleton/build -j"$(nproc)"
in_root ctest --test-dir /src/brambleton/build -j"$(nproc)" --output-on-failure
