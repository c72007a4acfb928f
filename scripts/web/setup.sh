#!/usr/bin/env bash
# Installs what the browser build needs on Debian 12, if it is missing:
# emscripten and the build tools, Chromium and Firefox ESR for the tests
# (with Mesa's EGL and llvmpipe, Firefox's WebGL there), fonttools for the
# font subsets, and a source-package entry for the archive the machine
# already uses, so the libraries can be built from Debian's own sources.
set -euo pipefail

packages=(emscripten cmake ninja-build pkgconf dpkg-dev tcl8.6 chromium firefox-esr libegl1 libegl-mesa0
  libgl1-mesa-dri fonttools nodejs npm
  nlohmann-json3-dev gcc make xz-utils fonts-noto-core fonts-sil-andika fonts-dejavu-core)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm may come from elsewhere than Debian's packages.
if command -v node > /dev/null && command -v npm > /dev/null; then
  kept=()
  for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || kept+=("$p"); done
  missing=("${kept[@]}")
fi

updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "web setup: installing ${missing[*]}"
  if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; then
    $sudo apt-get update
    updated=1
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

# Source packages: the same archives and suites as the binary ones.
has_src() {
  grep -Eqs '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list ||
    grep -Eqs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources
}
if ! has_src; then
  echo "web setup: adding source-package entries beside the binary ones"
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: keep those that list binary packages, as source ones.
    awk 'BEGIN { RS=""; ORS="\n\n" } /(^|\n)Types:[^\n]*deb([ \n]|$)/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >> "$tmp"
  done
  if [ -s "$tmp" ]; then
    $sudo install -m 644 "$tmp" /etc/apt/sources.list.d/brambleton-src.sources
  fi
  : > "$tmp"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$tmp"
  done
  if [ -s "$tmp" ]; then
    $sudo install -m 644 "$tmp" /etc/apt/sources.list.d/brambleton-src.list
  fi
  rm -f "$tmp"
  updated=0
fi
if [ "$updated" = 0 ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  $sudo apt-get update
fi
