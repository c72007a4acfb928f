#!/usr/bin/env bash
# Installs the build into a temporary prefix, with the desktop's files (the
# package test checks them closely), and runs the installed binary
# headless: it must find the installed content beside itself (also after the
# prefix is moved), read that content rather than the source tree's, and let
# --content point elsewhere.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }
app="$work/prefix/bin/brambleton"
[ -x "$app" ] || fail "no binary at $app"
[ -f "$work/prefix/share/brambleton/content/screens/English_1.json" ] || fail "no screens under share/brambleton/content"
[ -f "$work/prefix/share/brambleton/content/writing/skeletons.json" ] || fail "no letter forms under share/brambleton/content"
# What a desktop shows of the app: the menu entry and metadata name the icons and the binary.
for path in share/applications/*.desktop share/metainfo/*.metainfo.xml share/icons/hicolor/scalable/apps/*.svg \
  share/icons/hicolor/48x48/apps/*.png share/man/man1/brambleton.1.gz; do
  compgen -G "$work/prefix/$path" > /dev/null || fail "nothing installed at $path"
done

# Runs the installed app headless on SCREEN; prints the dumped screen name.
run() {
  local app="$1" screen="$2"; shift 2
  printf 'frames 2\n' > "$work/script.txt"
  rm -f "$work/dump.json"
  "$app" --headless --ads off --prefs "$work/prefs.db" --screen "$screen" --script "$work/script.txt" \
    --dump "$work/dump.json" "$@" > "$work/out.txt" 2>&1
  sed -n 's/^ *"screen": "\(.*\)",*$/\1/p' "$work/dump.json"
}

[ "$(run "$app" English_1)" = English_1 ] || { cat "$work/out.txt"; fail "the installed app did not start on English_1"; }

# Moved elsewhere, the prefix still works: the content is found from the binary.
mv "$work/prefix" "$work/moved"
app="$work/moved/bin/brambleton"
[ "$(run "$app" Tamil_1)" = Tamil_1 ] || { cat "$work/out.txt"; fail "the moved install did not find its content"; }

# It reads the installed screens: one removed there is unknown to it.
rm "$work/moved/share/brambleton/content/screens/Tamil_1.json"
set +e
run "$app" Tamil_1 > /dev/null
code=$?
set -e
[ $code -eq 2 ] || fail "a screen removed from the install still loaded (exit $code)"
grep -q "unknown screen 'Tamil_1'" "$work/out.txt" || { cat "$work/out.txt"; fail "no message for the removed screen"; }

# --content takes another folder instead.
mkdir -p "$work/other/screens"
cp "$work/moved/share/brambleton/content/screens/"*.json "$work/other/screens/"
cp "$build/content/screens/Tamil_1.json" "$work/other/screens/"
[ "$(run "$app" Tamil_1 --content "$work/other")" = Tamil_1 ] || { cat "$work/out.txt"; fail "--content was not used"; }
echo "install test: passed"
