#!/usr/bin/env bash
# Makes the Debian package from the build and checks what it holds and what
# it depends on: the binary and the screens under /usr, the libraries found
# by dpkg-shlibdeps and the fonts. Exit 77 (skipped) without dpkg's tools.
# The second argument is 1 for a build with the desktop backend, whose text
# drawing links FreeType, HarfBuzz and fontconfig; a build without it does not.
set -euo pipefail
build="$1"
desktop="${2:-1}"
command -v dpkg-deb > /dev/null && command -v dpkg-shlibdeps > /dev/null || { echo "no dpkg-deb or dpkg-shlibdeps"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/brambleton_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
wanted="libc6 libstdc++6 libsqlite3-0 fonts-sil-andika fonts-noto-core fonts-dejavu-core"
[ "$desktop" = 1 ] && wanted="$wanted libfreetype6 libharfbuzz0b libfontconfig1"
for want in $wanted; do
  [[ ", $depends," == *", $want"[\ ,]* ]] || fail "the package does not depend on $want"
done
[[ "$depends" != *sdl2-ttf* ]] || fail "the package still depends on SDL_ttf"
contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/brambleton ./usr/share/brambleton/content/screens/English_1.json \
  ./usr/share/brambleton/content/screens/uyir_mei_all.json ./usr/share/brambleton/content/writing/skeletons.json; do
  grep -q " $path\$" <<< "$contents" || fail "the package has no $path"
done
echo "package test: passed ($(basename "$deb"))"
