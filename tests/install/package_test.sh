#!/usr/bin/env bash
# Makes the Debian package from the build and checks what it holds and what
# it depends on: the binary and the screens under /usr, the libraries found
# by dpkg-shlibdeps and the fonts, and the desktop's files (menu entry,
# icons, metadata, manual page), run through their validators and the
# package through lintian where those are installed (scripts/setup.sh
# installs them). Exit 77 (skipped) without dpkg's tools.
# The second argument is 1 for a build with the desktop backend, whose text
# drawing links FreeType, HarfBuzz and fontconfig; a build without it does not.
set -euo pipefail
build="$1"
desktop="${2:-1}"
command -v dpkg-deb > /dev/null && command -v dpkg-shlibdeps > /dev/null || { echo "no dpkg-deb or dpkg-shlibdeps"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/brambleton_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
wanted="libc6 libstdc++6 libsqlite3-0 fonts-sil-andika fonts-noto-core fonts-dejavu-core"
[ "$desktop" = 1 ] && wanted="$wanted libfreetype6 libharfbuzz0b libfontconfig1"
for want in $wanted; do
  [[ ", $depends," == *", $want"[\ ,]* ]] || fail "the package does not depend on $want"
done
[[ "$depends" != *sdl2-ttf* ]] || fail "the package still depends on SDL_ttf"
contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/brambleton ./usr/share/brambleton/content/screens/English_1.json \
  ./usr/share/brambleton/content/screens/uyir_mei_all.json ./usr/share/brambleton/content/writing/skeletons.json; do
  grep -q " $path\$" <<< "$contents" || fail "the package has no $path"
done

# What a desktop shows of the app, under the name of its metadata.
id="$(sed -n 's|^\./usr/share/metainfo/\(.*\)\.metainfo\.xml$|\1|p' <<< "$(dpkg-deb -c "$deb" | awk '{ print $NF }')")"
[ -n "$id" ] || fail "the package has no AppStream metadata in /usr/share/metainfo"
root="$work/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
desktop="$share/applications/$id.desktop"
for path in "$desktop" "$share/icons/hicolor/scalable/apps/$id.svg" "$share/man/man1/brambleton.1.gz" \
  "$share/doc/brambleton/copyright" "$share/doc/brambleton/changelog.gz"; do
  [ -f "$path" ] || fail "the package has no ${path#"$root"}"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "the package has no ${icon#"$root"}"
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "${icon#"$root"} is not a $size x $size PNG: $(file -b "$icon")"
done
grep -qx "Exec=brambleton" "$desktop" || fail "the menu entry does not start brambleton: $(grep ^Exec= "$desktop")"
grep -qx "Icon=$id" "$desktop" || fail "the menu entry does not name the icon $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metadata does not name the menu entry $id.desktop"

# The manual page describes every option --help lists, and the help of the
# packaged binary is what the page was written from.
"$root/usr/bin/brambleton" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p' > "$work/help-options"
[ -s "$work/help-options" ] || fail "--help lists no options"
zcat "$share/man/man1/brambleton.1.gz" | sed -n 's/^\.BI\{0,1\} "\{0,1\}\(\\-\\-[a-z\\-]*\).*/\1/p' | sed 's/\\-/-/g' > "$work/man-options"
diff -u "$work/help-options" "$work/man-options" > "$work/options.diff" ||
  { cat "$work/options.diff"; fail "the manual page's options differ from those of --help"; }

# Validators: each must pass without an error or warning; hints and notes may remain.
checked=()
run_check() { # name command...: the output is kept; fails on a nonzero status
  local name="$1"
  shift
  if ! "$@" > "$work/$name.out" 2>&1; then
    cat "$work/$name.out"
    fail "$name found errors"
  fi
  checked+=("$name")
}
missing=()
if command -v desktop-file-validate > /dev/null; then
  run_check desktop-file-validate desktop-file-validate "$desktop"
  ! grep -E ": (error|warning):" "$work/desktop-file-validate.out" || fail "desktop-file-validate warns"
else missing+=(desktop-file-validate); fi
if command -v appstreamcli > /dev/null; then
  run_check appstreamcli appstreamcli validate --pedantic --no-net "$share/metainfo/$id.metainfo.xml"
  ! grep -E "^[EW]: " "$work/appstreamcli.out" || fail "appstreamcli warns"
else missing+=(appstreamcli); fi
if command -v man > /dev/null; then
  # groff's warnings, as lintian asks for them; the typeset page itself is not wanted.
  run_check man sh -c 'LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" > /dev/null' man \
    "$share/man/man1/brambleton.1.gz"
  ! grep -q . "$work/man.out" || fail "the manual page has groff warnings"
else missing+=(man); fi
if command -v lintian > /dev/null; then
  run_check lintian lintian --fail-on error,warning "$deb"
else missing+=(lintian); fi
[ ${#missing[@]} -eq 0 ] || echo "package test: not installed, so not run: ${missing[*]} (scripts/setup.sh installs them)"
echo "package test: passed ($(basename "$deb"); validated by: ${checked[*]:-none})"
