# The browser build, configured by scripts/web/build.sh through emcmake with
# the libraries of scripts/web/build-deps.sh on CMAKE_PREFIX_PATH.
#
#   BRAM_WEB_SCREENS  the folder of generated screens to pack (default: the
#                     source tree's content/screens)
set(BRAM_WEB_SCREENS "${BRAM_CONTENT_DIR}/screens" CACHE PATH "Screens packed into the browser bundle")
set(BRAM_WEB_FONTS "" CACHE PATH "Folder of subset fonts, laid out as below /usr/share/fonts")

# The logic throws and catches: exceptions at compile and link time.
# USE_SDL=0 keeps emcc's own old SDL headers off the include path.
target_compile_options(bram_project INTERFACE -fexceptions -sUSE_SDL=0)
target_link_options(bram_project INTERFACE -fexceptions)

add_subdirectory(platform)
add_subdirectory(core)
add_subdirectory(glyphs)
add_subdirectory(navigation)
add_subdirectory(board)
add_subdirectory(services)
add_subdirectory(app)
