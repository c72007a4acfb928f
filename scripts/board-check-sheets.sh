#!/usr/bin/env bash
# Draws the pictures of the board's tick in docs/sheets/board-check/: the
# app in an offscreen SDL window writes a letter on the letter screen's
# board from the letter's own form (with a little wobble), presses the tick
# and takes a screenshot: an accepted letter, a missing vowel sign, and a
# writing that looks like another letter.
#   bash scripts/board-check-sheets.sh [BUILD_DIR [OUT_DIR]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/sheets/board-check}"
app="$build/app/brambleton"
forms="$build/content/writing/skeletons.json"
[ -x "$app" ] && [ -f "$forms" ] || { echo "board-check-sheets: build the app first ($app, $forms)" >&2; exit 2; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# picture NAME CHOSEN WRITTEN X: "UyirMei" set to CHOSEN, combined letter
# WRITTEN on the board round X (world units from the middle).
picture() {
  local name="$1" chosen="$2" written="$3" x="$4"
  rm -f "$work/prefs.db"
  python3 - "$work/prefs.db" "$chosen" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("PRAGMA user_version = 1; CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);")
db.execute("INSERT INTO prefs VALUES ('UyirMei', ?)", (int(sys.argv[2]),))
db.commit()
PY
  python3 - "$forms" "uyir_mei_general/$written" "$out/$name.png" "$x" > "$work/script.txt" <<'PY'
import json, math, sys
forms = {l["name"]: l for l in json.load(open(sys.argv[1]))["letters"]}
letter = forms[sys.argv[2]]
print("press Buttons/Board\nframes 2")
side, cx, cy = 5.5, float(sys.argv[4]), -0.3
for k, chain in enumerate(letter["chains"]):
    for i in range(0, len(chain), 2):
        x = cx + (chain[i] / 1000 - 0.5) * side
        y = cy + (chain[i + 1] / 1000 - 0.5) * side
        # A child's hand wanders a little.
        x += 0.06 * math.sin(i * 0.35 + k)
        y += 0.06 * math.cos(i * 0.27 + 2 * k)
        print(("down" if i == 0 else "move"), round(x, 3), round(y, 3))
    print("up")
print("press Buttons/Board_Check\nwait 0.6\nscreenshot " + sys.argv[3])
PY
  env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$app" --windowed --size 1280x800 --ads off \
    --screen uyir_mei_general --prefs "$work/prefs.db" --script "$work/script.txt" > /dev/null
  echo "board-check-sheets: $out/$name.png"
}

picture accepted 27 27 0             # சி written as itself
picture missing_vowel_sign 2 1 -1.6  # கா chosen, க written: the sign is drawn in
picture looks_like 11 10 0.3         # கோ chosen, கொ written: both shown small
