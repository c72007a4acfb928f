#!/usr/bin/env bash
# Renders the page's PNG icons (home screens that take no SVG) from web/icon.svg
# with headless Chromium. Run after changing the SVG; the PNGs are committed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for entry in icon-192:192 icon-512:512 apple-touch-icon:180; do
  name="${entry%%:*}" size="${entry##*:}"
  printf '<html><body style="margin:0"><img src="file://%s/web/icon.svg" style="width:%spx;height:%spx;display:block"></body></html>' \
    "$root" "$size" "$size" > "$work/$name.html"
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --default-background-color=00000000 \
    --window-size="$size,$size" --screenshot="$root/web/$name.png" "file://$work/$name.html" 2> /dev/null
done
