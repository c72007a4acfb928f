#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, FreeType, HarfBuzz,
# SQLite) with emcc from Debian's source packages, into a
# cache folder outside the source tree named after their versions, and
# prints that folder. A finished folder is reused as it is.
#
#   BRAM_WEB_CACHE   the cache root (default: $XDG_CACHE_HOME/brambleton-web)
#   BRAM_WEB_JOBS    parallel compile jobs (default: the number of cores)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${BRAM_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/brambleton-web}"
jobs="${BRAM_WEB_JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

sources=(libsdl2 freetype harfbuzz sqlite3)
version_of() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}
declare -A version
# Raise when the way the libraries are built changes, so caches are rebuilt.
recipe=3
key_text="recipe $recipe"$'\n'"$(emcc --version | head -n 1)"$'\n'"$(cat "$here/sdl2-checks.cmake")"
for s in "${sources[@]}"; do
  version[$s]="$(version_of "$s")"
  [ -n "${version[$s]}" ] || { echo "build-deps: no source package for $s (run scripts/web/setup.sh)" >&2; exit 1; }
  key_text+=$'\n'"$s ${version[$s]}"
done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache/deps-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "build-deps: $*" >&2; }
log "building into $prefix"
started=$SECONDS
rm -rf "$prefix" "$prefix.work"
work="$prefix.work"
mkdir -p "$cache/src" "$work" "$prefix/include" "$prefix/lib/pkgconfig"

# Fetch and unpack each source package (downloads are kept between runs).
declare -A dir
for s in "${sources[@]}"; do
  v="${version[$s]}"
  if ! ls "$cache/src/${s}_${v#*:}.dsc" > /dev/null 2>&1; then
    (cd "$cache/src" && apt-get source --download-only -qq "$s=$v" 2> >(grep -v 'unsandboxed' >&2))
  fi
  (cd "$work" && dpkg-source -x --skip-debianization "$cache/src/${s}_${v#*:}.dsc" "$work/$s" > "$work/unpack.log" 2>&1) || { cat "$work/unpack.log" >&2; exit 1; }
  dir[$s]="$work/$s"
done

common=(-G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="-fexceptions -sUSE_SDL=0" -DCMAKE_CXX_FLAGS="-fexceptions -sUSE_SDL=0"
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch")
build() { # name source-dir cmake-args...
  local name="$1" src="$2"
  shift 2
  local t=$SECONDS
  emcmake cmake -S "$src" -B "$work/build-$name" "${common[@]}" "$@" > "$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j"$jobs" >> "$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >> "$work/$name.log" 2>&1
  log "$name: $((SECONDS - t)) s"
}

# emcc puts its own old SDL headers first unless told USE_SDL=0.
# SDL2: only video (canvas and WebGL), audio, events and timers. The
# configure checks' answers for emcc are known, so they are handed in.
build sdl2 "${dir[libsdl2]}" -C "$here/sdl2-checks.cmake" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_LOADSO=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
  -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF \
  -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_CCACHE=OFF -DSDL_ASSEMBLY=OFF

build freetype "${dir[freetype]}" -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE

build harfbuzz "${dir[harfbuzz]}" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF

# SQLite's source package has no amalgamation: the host compiler and tclsh
# make it, then emcc compiles that one file.
t=$SECONDS
(cd "${dir[sqlite3]}" && mkdir -p host && cd host && ../configure --disable-tcl > "$work/sqlite.log" 2>&1 &&
  make sqlite3.c >> "$work/sqlite.log" 2>&1) || { tail -n 40 "$work/sqlite.log" >&2; exit 1; }
emcc -Oz -fexceptions -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED \
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -c "${dir[sqlite3]}/host/sqlite3.c" -o "$work/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "${dir[sqlite3]}/host/sqlite3.h" "${dir[sqlite3]}/host/sqlite3ext.h" "$prefix/include/"
log "sqlite3: $((SECONDS - t)) s"

# The JSON library is header-only: a copy in the prefix keeps the system's
# include folder out of the wasm compiles.
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/lib/cmake/nlohmann_json"
cat > "$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<'CMAKE'
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  get_filename_component(_nj_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_nj_prefix}/include")
endif()
set(nlohmann_json_VERSION 3.11.2)
CMAKE
printf 'set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n' \
  > "$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake"

rm -rf "$work"
touch "$prefix/.complete"
log "done in $((SECONDS - started)) s"
echo "$prefix"
