#!/usr/bin/env bash
# Pictures of the parental gate in Tamil (docs/sheets/tamil-interface/): its
# hold step and its question, made by the app in SDL's offscreen window under
# a Tamil locale.
#   bash scripts/tamil-interface-sheets.sh [BINARY]   (default build/app/brambleton)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
app="${1:-$root/build/app/brambleton}"
out="$root/docs/sheets/tamil-interface"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# The hand's place, from a dump of the gate.
printf 'frames 2\npress Buttons/Parents\nwait 0.3\n' > "$work/open.txt"
LANGUAGE=ta "$app" --headless --ads off --size 1600x900 --screen Intro --script "$work/open.txt" --dump "$work/gate.json" > /dev/null
hand="$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); e=[e for e in d["entities"] if e["path"]=="Parental_Gate/Panel/Hand"][0]; print("%g %g" % tuple(e["position"][:2]))' "$work/gate.json")"
cat > "$work/script.txt" <<SCRIPT
frames 2
press Buttons/Parents
wait 0.5
screenshot $work/gate-hold.png
down $hand
wait 2.2
up
wait 0.5
screenshot $work/gate-question.png
SCRIPT
LANGUAGE=ta SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$app" --windowed --size 1600x900 --ads off \
  --prefs "$work/prefs.db" --screen Intro --script "$work/script.txt" > "$work/log.txt" 2>&1 ||
  { cat "$work/log.txt" >&2; exit 1; }
mv "$work/gate-hold.png" "$work/gate-question.png" "$out/"
echo "wrote $out/gate-hold.png and $out/gate-question.png"
