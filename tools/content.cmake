# The content the app loads, made in the build tree at BRAM_CONTENT_DIR:
#   screens/                 every screen, written by build_screens
#   glyphs/expectations.json what the glyph tables ask of each glyph screen
#   glyphs/geometry          a link to the source tree's glyph geometry
#   writing/skeletons.json   the letter forms the black board's check uses,
#                            written by write_skeletons
# The screens are made again when the generator (its layout code and the
# glyph tables it is built from) or a geometry file changes, and only then.
# The target `screens` makes them; the app, the tests, the fuzzers and the
# benchmarks that read them depend on it, and the install takes them from here.
file(MAKE_DIRECTORY "${BRAM_CONTENT_DIR}/glyphs")
file(CREATE_LINK "${BRAM_SOURCE_CONTENT_DIR}/glyphs/geometry" "${BRAM_CONTENT_DIR}/glyphs/geometry" SYMBOLIC)

file(GLOB bram_geometry_files CONFIGURE_DEPENDS "${BRAM_SOURCE_CONTENT_DIR}/glyphs/geometry/*.json")

# The generators are named as targets, so that a cross build runs them
# through CMAKE_CROSSCOMPILING_EMULATOR. Under the sanitizers their leak check
# runs in the build, with the suppressions the tests use (fontconfig's cache).
set(bram_run_build_screens build_screens)
set(bram_run_write_expectations write_expectations)
set(bram_run_write_skeletons write_skeletons)
if(BRAM_SANITIZE OR BRAM_FUZZ)
  set(bram_lsan_env ${CMAKE_COMMAND} -E env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  set(bram_run_build_screens ${bram_lsan_env} $<TARGET_FILE:build_screens>)
  set(bram_run_write_expectations ${bram_lsan_env} $<TARGET_FILE:write_expectations>)
  set(bram_run_write_skeletons ${bram_lsan_env} $<TARGET_FILE:write_skeletons>)
endif()

# The stamp sits in the screens folder, so a folder removed by hand is made
# again by the next build; the install and the loader take *.json only.
set(bram_screens_stamp "${BRAM_CONTENT_DIR}/screens/.made")
add_custom_command(OUTPUT "${bram_screens_stamp}"
  COMMAND ${bram_run_build_screens} "${BRAM_SOURCE_CONTENT_DIR}/glyphs/geometry" "${BRAM_CONTENT_DIR}/screens"
  COMMAND ${CMAKE_COMMAND} -E touch "${bram_screens_stamp}"
  DEPENDS build_screens ${bram_geometry_files}
  COMMENT "Making the screens in ${BRAM_CONTENT_DIR}/screens"
  VERBATIM)

set(bram_expectations "${BRAM_CONTENT_DIR}/glyphs/expectations.json")
add_custom_command(OUTPUT "${bram_expectations}"
  COMMAND ${bram_run_write_expectations} "${bram_expectations}"
  DEPENDS write_expectations
  COMMENT "Writing ${bram_expectations}"
  VERBATIM)

# The letter forms come from the same pictures as the screens (a shape's
# from its geometry), so they are made again with them.
set(bram_skeletons "${BRAM_CONTENT_DIR}/writing/skeletons.json")
add_custom_command(OUTPUT "${bram_skeletons}"
  COMMAND ${bram_run_write_skeletons} "${BRAM_SOURCE_CONTENT_DIR}/glyphs/geometry" "${bram_skeletons}"
  COMMAND ${CMAKE_COMMAND} -E touch "${bram_skeletons}"
  DEPENDS write_skeletons ${bram_geometry_files}
  COMMENT "Writing the letter forms ${bram_skeletons}"
  VERBATIM)

add_custom_target(screens ALL DEPENDS "${bram_screens_stamp}" "${bram_expectations}" "${bram_skeletons}")
