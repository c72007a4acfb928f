#!/usr/bin/env bash
# Makes the pictures the desktop metadata shows (docs/screenshots/) with the
# app itself: SDL's offscreen window at 1600x900, a script that ends in
# `screenshot`. Run after a change to what these screens look like; the
# pictures are committed.
#   bash scripts/screenshots.sh [BINARY]   (default build/app/brambleton)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
app="${1:-$root/build/app/brambleton}"
out="$root/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# SCREEN NAME SCRIPT-TEXT: a window on SCREEN plays the script, then writes NAME.png.
shot() {
  local screen="$1" name="$2"
  printf '%s\nscreenshot %s/%s.png\n' "$3" "$work" "$name" > "$work/script.txt"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$app" --windowed --size 1600x900 --ads off \
    --prefs "$work/prefs.db" --screen "$screen" --script "$work/script.txt" > "$work/log.txt" 2>&1 ||
    { cat "$work/log.txt" >&2; exit 1; }
  mv "$work/$name.png" "$out/$name.png"
}

# The finger halfway along A: down on the first dot, through the dots of the
# first stroke and a little of the second, still held when the picture is taken.
printf 'frames 2\n' > "$work/look.txt"
"$app" --headless --ads off --screen English_1 --script "$work/look.txt" --dump "$work/English_1.json" > /dev/null
trace="$(python3 - "$work/English_1.json" <<'PY'
import json, re, sys
dump = json.load(open(sys.argv[1]))
dots = sorted((e for e in dump["entities"] if re.fullmatch(r"Glyph/Dots/dot_\d+", e["path"])),
              key=lambda e: int(e["path"].rsplit("_", 1)[1]))
centre = lambda e: ((e["collider"]["bounds"][0] + e["collider"]["bounds"][2]) / 2,
                    (e["collider"]["bounds"][1] + e["collider"]["bounds"][3]) / 2)
x, y = centre(dots[0])
lines = [f"down {x:.3f} {y:.3f}"]
for a, b in zip(dots[:10], dots[1:11]):
    (ax, ay), (bx, by) = centre(a), centre(b)
    for s in range(1, 5):
        lines.append(f"move {ax + (bx - ax) * s / 4:.3f} {ay + (by - ay) * s / 4:.3f}")
print("\n".join(lines))
PY
)"

shot Intro main-menu 'wait 1'
shot English_1 tracing "wait 2
$trace
frames 10"
# The board with a yellow sun and a blue wave drawn in chalk.
board="$(python3 - <<'PY'
import math
lines = ["press Buttons/Chalk_2"]
for i in range(33):
    a = 2 * math.pi * i / 32
    lines.append(f"{'down' if i == 0 else 'move'} {-2 + 1.2 * math.cos(a):.3f} {1.5 + 1.2 * math.sin(a):.3f}")
lines += ["up", "press Buttons/Chalk_4"]
for i in range(41):
    x = -3.5 + 7 * i / 40
    lines.append(f"{'down' if i == 0 else 'move'} {x:.3f} {-2 + 0.5 * math.sin(x * 2):.3f}")
lines += ["up", "frames 5"]
print("\n".join(lines))
PY
)"
shot BlackBoard board "$board"
ls -l "$out"
