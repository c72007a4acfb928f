#!/usr/bin/env bash
# Renders every one of the 115 screens as the desktop app draws it (SDL's
# offscreen driver, 1280x800) and puts them into one overview PNG.
#   bash scripts/screens-overview.sh [OUT.png]   (default docs/sheets/screens.png)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/sheets/screens.png}"
cmake -S "$root" -B "$root/build" > /dev/null
cmake --build "$root/build" --target brambleton tile_images -j"$(nproc)" > /dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$out")"
printf 'frames 3\nscreenshot %s/shot.png\n' "$work" > "$work/script.txt"
names=$(ls "$root/build/content/screens" | sed 's/\.json$//' | sort -V)
shots=()
for name in $names; do
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$root/build/app/brambleton" --windowed --screen "$name" \
    --prefs "$work/prefs.db" --script "$work/script.txt" > /dev/null 2>&1
  mv "$work/shot.png" "$work/$name.png"
  shots+=("$work/$name.png")
done
"$root/build/tools/tile_images" "$out" 12 200 "${shots[@]}"
