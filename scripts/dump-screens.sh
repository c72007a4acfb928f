#!/usr/bin/env bash
# Writes a headless dump of every screen for every trace in
# tests/data/dump_traces/, to compare two builds of the app:
#   bash scripts/dump-screens.sh OUT_DIR [BINARY [CONTENT_DIR]]  writes OUT_DIR/SCREEN.TRACE.json
#   bash scripts/dump-screens.sh --compare DIR_A DIR_B            exits 1 when any dump differs
# Record the dumps before a change that must keep behaviour, again after it, and compare.
# BINARY defaults to build/app/brambleton; CONTENT_DIR to the content that binary
# finds beside itself (in a build tree the screens the build made, in an
# install the installed ones).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = "--compare" ]; then
  [ $# -eq 3 ] || { echo "usage: dump-screens.sh --compare DIR_A DIR_B" >&2; exit 2; }
  count="$(find "$2" -name '*.json' | wc -l)"
  if diff -rq "$2" "$3"; then
    echo "$count dumps identical"
  else
    exit 1
  fi
  exit 0
fi

[ $# -ge 1 ] && [ $# -le 3 ] || { echo "usage: dump-screens.sh OUT_DIR [BINARY [CONTENT_DIR]]" >&2; exit 2; }
out="$1"
bin="${2:-$root/build/app/brambleton}"
content="${3:-$(dirname "$bin")/../share/brambleton/content}"
[ -x "$bin" ] || { echo "dump-screens: no app at $bin (build it first)" >&2; exit 2; }
compgen -G "$content/screens/*.json" > /dev/null || { echo "dump-screens: no screens in $content/screens" >&2; exit 2; }
mkdir -p "$out"
n=0
for screen_file in "$content"/screens/*.json; do
  screen="$(basename "$screen_file" .json)"
  for trace in "$root"/tests/data/dump_traces/*.txt; do
    name="$(basename "$trace" .txt)"
    "$bin" --headless --content "$content" --screen "$screen" --script "$trace" --dump "$out/$screen.$name.json"
    n=$((n + 1))
  done
done
echo "$n dumps written to $out"
