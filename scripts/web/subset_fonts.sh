#!/usr/bin/env bash
# Cuts the browser's fonts down to what shaping the app's texts needs: every
# text of the screens and the sources (font_text.py) and the app's own
# (the combined Tamil letters) is shaped with the full fonts by font_needs,
# and pyftsubset keeps the glyphs HarfBuzz chose, the characters that map to
# them or that the shaper decomposes into, and what their layout needs.
#
#   subset_fonts.sh FONT_NEEDS SCREENS_DIR OUT_DIR
#
# OUT_DIR gets fonts/ (laid out as below /usr/share/fonts), font-texts.txt,
# font-needs/ and font-shaping.json (the full fonts' shaping of every text,
# for the browser tests). A font is cut again only when what it must keep,
# the full font or this script changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
[ $# -eq 3 ] || { echo "usage: subset_fonts.sh FONT_NEEDS SCREENS_DIR OUT_DIR" >&2; exit 2; }
tool="$1" screens="$2" out="$3"
mkdir -p "$out/fonts"

python3 "$root/scripts/web/font_text.py" "$screens" "$root/navigation" "$root/services" "$root/tracing" \
  "$root/glyphs" "$root/board" "$root/look" "$root/backends/sdl" > "$out/font-texts.txt"
rm -rf "$out/font-needs.new"
"$tool" needs "$out/font-texts.txt" "$out/font-needs.new"
"$tool" shapes "$out/font-texts.txt" > "$out/font-shaping.json.new"
mv "$out/font-shaping.json.new" "$out/font-shaping.json"

for from_file in "$out"/font-needs.new/*.from; do
  name="$(basename "$from_file" .from)"
  from="$(cat "$from_file")"
  to="$out/fonts/$(cat "$out/font-needs.new/$name.to")"
  if [ -f "$to" ] && [ ! "$from" -nt "$to" ] && [ ! "$root/scripts/web/subset_fonts.sh" -nt "$to" ] &&
     cmp -s "$out/font-needs.new/$name.unicodes" "$out/font-needs/$name.unicodes" 2>/dev/null &&
     cmp -s "$out/font-needs.new/$name.gids" "$out/font-needs/$name.gids" 2>/dev/null; then
    continue
  fi
  mkdir -p "$(dirname "$to")"
  pyftsubset "$from" --unicodes-file="$out/font-needs.new/$name.unicodes" --gids-file="$out/font-needs.new/$name.gids" \
    --layout-features='*' --notdef-outline --no-hinting --desubroutinize --output-file="$to.new"
  mv "$to.new" "$to"
done
rm -rf "$out/font-needs"
mv "$out/font-needs.new" "$out/font-needs"
