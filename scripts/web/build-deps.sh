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
# The key covers this script itself: a change in how the libraries are built
# makes a new folder and leaves the others' caches as they are.
key_text="$(emcc --version | head -n 1)"$'\n'"$(cat "$here/sdl2-checks.cmake" "$here/build-deps.sh")"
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
  -DCMAKE_C_FLAGS="-sUSE_SDL=0" -DCMAKE_CXX_FLAGS="-fno-exceptions -sUSE_SDL=0"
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

# No library throws: none is compiled with exceptions.
# SDL without what the app never asks for: YUV textures, run-length
# encoded colour keys, palette surfaces and RGB565 lookup tables. The
# software renderer and its blitters stay: they draw when there is no WebGL.
sdl_lean=(-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N_RGB565=0)

# emcc puts its own old SDL headers first unless told USE_SDL=0.
# SDL2: only video (canvas and WebGL), audio, events and timers. The
# configure checks' answers for emcc are known, so they are handed in.
build sdl2 "${dir[libsdl2]}" -C "$here/sdl2-checks.cmake" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_LOADSO=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
  -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF \
  -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_CCACHE=OFF -DSDL_ASSEMBLY=OFF \
  -DCMAKE_C_FLAGS="-sUSE_SDL=0 ${sdl_lean[*]}"

# FreeType with only what the shipped fonts take: TrueType outlines in an
# sfnt, drawn in grey by the smooth renderer, the autohinter for the
# interface's snapped text (the subset fonts carry no instructions, so
# FreeType hints them with it, with or without the bytecode interpreter).
cat > "${dir[freetype]}/include/freetype/config/ftmodule.h" <<'FTMODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FTMODULES
for option in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_POSTSCRIPT_NAMES \
  FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK \
  FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS \
  TT_CONFIG_OPTION_POSTSCRIPT_NAMES TT_CONFIG_OPTION_SFNT_NAMES TT_CONFIG_OPTION_BYTECODE_INTERPRETER \
  TT_CONFIG_OPTION_SUBPIXEL_HINTING TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF; do
  sed -i "s|^#define $option\\b.*|/* #undef $option */|" "${dir[freetype]}/include/freetype/config/ftoption.h"
done
build freetype "${dir[freetype]}" -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE

# HarfBuzz shapes with OpenType layout only: no AAT, colour, bitmaps, CFF,
# variations, vertical text, drawing or the API the app never calls. It
# keeps reading font files, listing a face's characters, contour-point
# anchors for hinted text, fractions and the fallback shaping.
hb_lean=(-DHB_DISABLE_DEPRECATED -DHB_NDEBUG -DHB_NO_ATEXIT -DHB_NO_BUFFER_MESSAGE -DHB_NO_BUFFER_SERIALIZE
  -DHB_NO_BUFFER_VERIFY -DHB_NO_BITMAP -DHB_NO_CFF -DHB_NO_COLOR -DHB_NO_DRAW -DHB_NO_ERRNO -DHB_NO_GETENV
  -DHB_NO_LANGUAGE_LONG -DHB_NO_LANGUAGE_PRIVATE_SUBTAG -DHB_NO_LAYOUT_FEATURE_PARAMS -DHB_NO_LAYOUT_COLLECT_GLYPHS
  -DHB_NO_LAYOUT_RARELY_USED -DHB_NO_LAYOUT_UNUSED -DHB_NO_MATH -DHB_NO_META -DHB_NO_METRICS -DHB_NO_MMAP
  -DHB_NO_NAME -DHB_NO_OT_FONT_GLYPH_NAMES -DHB_NO_STYLE -DHB_NO_SUBSET_LAYOUT -DHB_NO_VERTICAL -DHB_NO_VAR
  -DHB_NO_AAT -DHB_NO_BORING_EXPANSION)
build harfbuzz "${dir[harfbuzz]}" -DCMAKE_CXX_FLAGS="-fno-exceptions -sUSE_SDL=0 ${hb_lean[*]}" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF

# SQLite's source package has no amalgamation: the host compiler and tclsh
# make it, then emcc compiles that one file.
t=$SECONDS
# What the preferences never use is left out; the parser and keyword table
# are made for the same options (OPTS reaches lemon and mkkeywordhash). Kept:
# tables, upserts, ALTER TABLE RENAME, typeof/min/CASE/BETWEEN, the pragmas
# user_version, table_info, integrity_check, journal_mode and synchronous,
# and parsing triggers and views (the app turns them off, and a file holding
# them must read as before).
sqlite_opts=(-DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DSQLITE_UNTESTABLE
  -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_JSON -DSQLITE_OMIT_WINDOWFUNC
  -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_LOCALTIME -DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_AUTHORIZATION
  -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_SHARED_CACHE
  -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_TCL_VARIABLE
  -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_OMIT_INTROSPECTION_PRAGMAS -DSQLITE_OMIT_ANALYZE
  -DSQLITE_OMIT_REINDEX -DSQLITE_OMIT_INCRBLOB
  -DSQLITE_OMIT_DESERIALIZE -DSQLITE_OMIT_WAL -DSQLITE_OMIT_CTE -DSQLITE_OMIT_AUTOMATIC_INDEX
  -DSQLITE_OMIT_LIKE_OPTIMIZATION -DSQLITE_OMIT_OR_OPTIMIZATION -DSQLITE_OMIT_BETWEEN_OPTIMIZATION
  -DSQLITE_OMIT_XFER_OPT -DSQLITE_OMIT_CASE_SENSITIVE_LIKE_PRAGMA)
(cd "${dir[sqlite3]}" && mkdir -p host && cd host && ../configure --disable-tcl > "$work/sqlite.log" 2>&1 &&
  make sqlite3.c OPTS="${sqlite_opts[*]}" >> "$work/sqlite.log" 2>&1) || { tail -n 40 "$work/sqlite.log" >&2; exit 1; }
emcc -Oz "${sqlite_opts[@]}" -c "${dir[sqlite3]}/host/sqlite3.c" -o "$work/sqlite3.o"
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
