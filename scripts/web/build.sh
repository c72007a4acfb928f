#!/usr/bin/env bash
# Builds the browser bundle: the libraries (once, cached), the fonts cut down
# to what shaping the app's texts needs, the app for wasm, and the page around it,
# into BUILD/site (BUILD is build-web in the source tree unless given).
#
#   BRAM_WEB_BUILD    the build folder (default: build-web)
#   BRAM_WEB_SCREENS  the generated screens to pack (default: the source tree's
#                     content/screens, or those a host build makes)
#   BRAM_WEB_SKELETONS the letter forms of the board's tick (default: writing/skeletons.json
#                     beside the screens' folder)
#   BRAM_WEB_HOST_BUILD  the host build that makes the screens and the
#                     fonts' tool (default: build)
#   BRAM_WEB_JOBS     parallel jobs (default: the number of cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BRAM_WEB_BUILD:-$root/build-web}"
jobs="${BRAM_WEB_JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

"$root/scripts/web/setup.sh"
deps="$(BRAM_WEB_JOBS="$jobs" "$root/scripts/web/build-deps.sh" | tail -n 1)"

# A host build (BRAM_WEB_HOST_BUILD, default build/) makes the screens and
# runs the tool that finds what the fonts must keep.
host="${BRAM_WEB_HOST_BUILD:-$root/build}"
"$root/scripts/setup.sh"
if [ -f "$host/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$host" > /dev/null
else
  cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi

# The screens: given, else the source tree's, else made by the host build.
screens="${BRAM_WEB_SCREENS:-}"
if [ -z "$screens" ]; then
  if ls "$root"/content/screens/*.json > /dev/null 2>&1; then
    screens="$root/content/screens"
  else
    cmake --build "$host" --target screens -j"$jobs"
    screens="$host/content/screens"
  fi
fi
if ! ls "$screens"/*.json > /dev/null 2>&1; then
  echo "web build: no screens in '$screens' (set BRAM_WEB_SCREENS to the generated screens)" >&2
  exit 1
fi
screens="$(cd "$screens" && pwd)"
mkdir -p "$build"
# The letter forms of the board's tick, made beside the screens by the host build.
skeletons="${BRAM_WEB_SKELETONS:-$(dirname "$screens")/writing/skeletons.json}"
if [ ! -f "$skeletons" ]; then
  echo "web build: no letter forms at '$skeletons' (set BRAM_WEB_SKELETONS); the board's tick will check nothing" >&2
fi

# The fonts, cut down to what shaping the app's texts needs, at the paths the
# app looks at (scripts/web/subset_fonts.sh).
cmake --build "$host" --target font_needs -j"$jobs"
"$root/scripts/web/subset_fonts.sh" "$host/tools/font_needs" "$screens" "$build"
fonts="$build/fonts"

# A build folder configured with other libraries keeps their paths in its
# cache: it is configured afresh.
if [ "$(cat "$build/deps-prefix" 2>/dev/null)" != "$deps" ]; then
  rm -f "$build/CMakeCache.txt"
  echo "$deps" > "$build/deps-prefix"
fi
PKG_CONFIG_LIBDIR="$deps/lib/pkgconfig" PKG_CONFIG_PATH="" emcmake cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
  -DBRAM_WEB_SCREENS="$screens" -DBRAM_WEB_SKELETONS="$skeletons" -DBRAM_WEB_FONTS="$fonts" > "$build/configure.log" 2>&1 ||
  { tail -n 30 "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target brambleton_web -j"$jobs"

# The page: the shell, the worker stamped with the bundle's version, the app.
site="$build/site"
rm -rf "$site"
mkdir -p "$site"
cp "$root"/web/index.html "$root"/web/page.js "$root"/web/manifest.webmanifest "$root"/web/icon.svg "$root"/web/*.png "$site/"
cp "$build"/app/brambleton.{js,wasm,data} "$build"/app/brambleton-later.data "$site/"
version="$(cat "$site"/* | sha256sum | cut -c1-16)"
sed "s/@BUNDLE_VERSION@/$version/" "$root/web/sw.js" > "$site/sw.js"
echo "web build: bundle in $site"
for f in "$site"/*; do
  printf '  %-22s %9d bytes, %9d gzipped\n' "$(basename "$f")" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done
