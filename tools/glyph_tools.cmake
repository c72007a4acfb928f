# write_expectations OUTPUT_PATH writes the expectations that the glyph tables
# place on their authored screens. The target update_glyph_expectations
# rewrites the committed copy in the content folder, glyphs/expectations.json.
add_executable(write_expectations ${CMAKE_CURRENT_LIST_DIR}/write_expectations.cpp)
target_link_libraries(write_expectations PRIVATE bram_project bram_glyphs)

add_custom_target(update_glyph_expectations
  COMMAND write_expectations ${BRAM_CONTENT_DIR}/glyphs/expectations.json
  COMMENT "Writing content/glyphs/expectations.json"
  VERBATIM)
