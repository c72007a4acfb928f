#!/usr/bin/env bash
# By hand, as root: builds the Debian package and installs it into a minimal
# Debian 12 root made with debootstrap, with apt pulling in what it depends
# on, then starts the installed app there headless, and in a window on SDL's
# offscreen driver, whose screenshot it leaves in ROOT/tmp/check-shot.png.
#   bash scripts/check-deb.sh [ROOT]    (default ROOT: /tmp/brambleton-deb12)
# The root is made on the first run and reused after; delete it to start over.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
root="${1:-/tmp/brambleton-deb12}"
build="$src/build-deb"

[ "$(id -u)" -eq 0 ] || { echo "check-deb: run as root (debootstrap and chroot need it)" >&2; exit 2; }

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRAM_BENCH=OFF > /dev/null
cmake --build "$build" -j"$(nproc)" --target brambleton desktop_files
(cd "$build" && rm -f brambleton_*.deb && cpack -G DEB > /dev/null)
deb="$(ls "$build"/brambleton_*.deb)"
echo "check-deb: built $(basename "$deb")"

. "$src/scripts/debian12-root.sh"
in_root apt-get remove -y brambleton > /dev/null 2>&1 || true
cp "$deb" "$root/tmp/"
in_root apt-get update > /dev/null
in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y /tmp/$(basename "$deb")"

printf 'frames 2\n' > "$root/tmp/check-script.txt"
in_root brambleton --headless --ads off --screen Tamil_1 --script /tmp/check-script.txt --dump /tmp/check-dump.json
grep -q '"screen": "Tamil_1"' "$root/tmp/check-dump.json" || { echo "check-deb: the installed app did not show Tamil_1" >&2; exit 1; }
echo "check-deb: the installed app starts headless on Tamil_1"

printf 'frames 5\nscreenshot /tmp/check-shot.png\n' > "$root/tmp/check-script.txt"
rm -f "$root/tmp/check-shot.png"
in_root env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
  brambleton --windowed --ads off --screen English_1 --script /tmp/check-script.txt
[ -s "$root/tmp/check-shot.png" ] || { echo "check-deb: no screenshot from the window" >&2; exit 1; }
echo "check-deb: the installed app starts in a window; its first frame is $root/tmp/check-shot.png"
