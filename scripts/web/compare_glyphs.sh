#!/usr/bin/env bash
# Checks that two builds of the browser's FreeType (two folders that
# scripts/web/build-deps.sh made) draw every glyph of the bundle's fonts
# alike, hinted and unhinted: for a change in how FreeType is configured.
#   compare_glyphs.sh OLD_DEPS NEW_DEPS [FONTS_DIR]   (default: build-web/fonts)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
[ $# -ge 2 ] || { echo "usage: compare_glyphs.sh OLD_DEPS NEW_DEPS [FONTS_DIR]" >&2; exit 2; }
fonts="${3:-$root/build-web/fonts}"
mapfile -t files < <(find "$fonts" -name '*.ttf' -o -name '*.otf' | sort)
[ ${#files[@]} -gt 0 ] || { echo "compare_glyphs: no fonts in '$fonts'" >&2; exit 2; }
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for side in old new; do
  deps="$1"
  [ "$side" = new ] && deps="$2"
  # -fexceptions links libraries built with or without it.
  emcc -O1 -fexceptions -I"$deps/include/freetype2" "$root/scripts/web/glyph_hash.c" "$deps/lib/libfreetype.a" \
    -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -o "$work/$side.js" 2> "$work/$side.log" || { cat "$work/$side.log" >&2; exit 1; }
  node --no-experimental-fetch "$work/$side.js" "${files[@]}" > "$work/$side.txt"
done
if cmp -s "$work/old.txt" "$work/new.txt"; then
  echo "compare_glyphs: the same glyphs drawn by both"
  cat "$work/new.txt"
else
  echo "compare_glyphs: the glyphs differ" >&2
  diff "$work/old.txt" "$work/new.txt" >&2 || true
  exit 1
fi
