#!/usr/bin/env bash
# The screen generator against a folder it did not make: --check names every
# screen that differs or is missing and every file no longer made; a run puts the folder
# right, leaves files that are already right untouched and removes the rest;
# geometry that does not fit a glyph stops it before it writes anything.
#   build_screens_test.sh BUILD_SCREENS GEOMETRY_DIR BUILT_SCREENS_DIR
set -euo pipefail
tool="$1" geometry="$2" built="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "build_screens test: $*" >&2; exit 1; }

screens="$work/screens"
mkdir -p "$screens"
cp -p "$built/English_1.json" "$screens/"
touch -d '2001-01-01 00:00' "$screens/English_1.json"
echo '{"screen": "Intro", "entities": []}' > "$screens/Intro.json"
echo '{}' > "$screens/Retired.json"
echo 'notes' > "$screens/notes.txt"

set +e
"$tool" --check "$geometry" "$screens" > "$work/out.txt" 2>&1
code=$?
set -e
[ $code -eq 1 ] || { cat "$work/out.txt"; fail "--check passed a folder with a wrong and a left-over screen (exit $code)"; }
grep -q "Intro.json differs" "$work/out.txt" || { cat "$work/out.txt"; fail "--check did not name the wrong screen"; }
grep -q "Retired.json is no screen" "$work/out.txt" || { cat "$work/out.txt"; fail "--check did not name the left-over file"; }
! grep -q "/English_1.json " "$work/out.txt" || { cat "$work/out.txt"; fail "--check named a screen that is right"; }
grep -q "Tamil_1.json is missing" "$work/out.txt" || { cat "$work/out.txt"; fail "--check did not name a missing screen"; }

"$tool" "$geometry" "$screens" > "$work/out.txt" 2>&1 || { cat "$work/out.txt"; fail "the run failed"; }
[ ! -e "$screens/Retired.json" ] || fail "a screen the tables no longer make was left"
[ -e "$screens/notes.txt" ] || fail "a file that is no screen was removed"
[ "$(stat -c %Y "$screens/English_1.json")" = "$(date -d '2001-01-01 00:00' +%s)" ] || fail "a screen already right was written again"
diff -rq --exclude=notes.txt --exclude=.made "$built" "$screens" || fail "the run did not make the folder the build makes"
"$tool" --check "$geometry" "$screens" > "$work/out.txt" 2>&1 || { cat "$work/out.txt"; fail "--check failed right after a run"; }

# A stroke with one dot more than its glyph's row asks for.
cp -r "$geometry" "$work/geometry"
sed -i '0,/"dots": \([0-9]*\)/s//"dots": 99/' "$work/geometry/english_capitals.json"
cmp -s "$geometry/english_capitals.json" "$work/geometry/english_capitals.json" && fail "the fixture did not change the geometry"
echo '{}' > "$screens/Intro.json"
set +e
"$tool" "$work/geometry" "$screens" > "$work/out.txt" 2>&1
code=$?
set -e
[ $code -eq 1 ] || fail "geometry that does not fit was accepted (exit $code)"
grep -q "English_1: " "$work/out.txt" || { cat "$work/out.txt"; fail "the message does not name the glyph"; }
[ "$(cat "$screens/Intro.json")" = '{}' ] || fail "screens were written although the geometry was wrong"
echo "build_screens test: passed"
