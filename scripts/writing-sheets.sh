#!/usr/bin/env bash
# Pictures of the three levels of a glyph screen, taken by the app itself in
# an offscreen SDL window: A (English_1) and அ (Tamil_1) at Trace, Starts and
# Write, each mid-way through the glyph, and a b written as d.
#   bash scripts/writing-sheets.sh [OUT_DIR [BINARY]]   (default docs/sheets/writing, build/app/brambleton)
# Needs a desktop build (SDL) and python3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/sheets/writing}"
bin="${2:-$root/build/app/brambleton}"
[ -x "$bin" ] || { echo "writing-sheets: no app at $bin (build it first)" >&2; exit 2; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The strokes of a screen through its dots, from a headless dump.
strokes_of() {
  "$bin" --headless --screen "$1" --dump "$work/$1.json"
}

# shot SCREEN NAME LEVEL PLAN: PLAN is read by the python below.
shot() {
  local screen="$1" name="$2" level="$3" plan="$4"
  strokes_of "$screen"
  [ "$plan" = "as_d" ] && strokes_of English_Small_4
  python3 - "$work/$screen.json" "$work/English_Small_4.json" "$level" "$plan" "$out/$name.png" > "$work/script.txt" <<'PY'
import json, math, sys
dump, d_dump, level, plan, png = sys.argv[1:]
def strokes(path):
    d = json.load(open(path))
    at = {e["path"]: e["position"] for e in d["entities"]}
    counts = next(c for e in d["entities"] if e["path"] == "Trace_Path"
                  for c in e["components"] if c["class"] == "glyph_path")["fields"]["strokes"]
    out, k = [], 1
    for n in counts:
        out.append([at["Glyph/Dots/dot_%d" % j][:2] for j in range(k, k + n)])
        k += n
    return out
def hand(s, scale=1.0, dx=0.0, dy=0.0):
    # Between the dots, with the small wobble of a child's hand.
    pts = []
    for a, b in zip(s, s[1:]):
        for t in (0, 0.5):
            pts.append([a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t])
    pts.append(s[-1])
    return [[(x + 0.04 * math.sin(3.1 * i)) * scale + dx, (y + 0.04 * math.cos(2.3 * i)) * scale + dy]
            for i, (x, y) in enumerate(pts)]
def press(s, lift=True):
    lines = ["down %.3f %.3f" % tuple(s[0])] + ["move %.3f %.3f" % tuple(p) for p in s[1:]]
    return lines + (["up", "frames 3"] if lift else ["frames 2"])
lines = ["frames 3", "press Buttons/Level_" + level, "frames 3"]
glyph = strokes(dump)
if plan == "half":
    # The first stroke done, the second half way with the finger still down.
    if level == "Trace":
        lines += press(glyph[0]) + press(glyph[1][: max(2, len(glyph[1]) // 2)], lift=False)
    else:
        scale, dx, dy = (0.75, 0.8, 0.5) if level == "Write" else (1, 0, 0)
        second = hand(glyph[1], scale, dx, dy)
        lines += press(hand(glyph[0], scale, dx, dy)) + press(second[: max(2, len(second) // 2)], lift=False)
elif plan == "as_d":
    for s in strokes(d_dump):
        lines += press(hand(s))
lines += ["screenshot " + png, "up"]
print("\n".join(lines))
PY
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --windowed --size 1280x800 --ads off --screen "$screen" \
    --prefs "$work/prefs.db" --script "$work/script.txt" > /dev/null
  rm -f "$work/prefs.db"
}

for level in Trace Starts Write; do
  lower="$(echo "$level" | tr '[:upper:]' '[:lower:]')"
  shot English_1 "A_$lower" "$level" half
  shot Tamil_1 "Tamil_1_$lower" "$level" half
done
shot English_Small_2 b_written_as_d Write as_d
echo "pictures written to $out"
