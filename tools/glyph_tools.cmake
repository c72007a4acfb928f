# write_expectations OUTPUT_PATH writes the expectations that the glyph tables
# place on their screens (dots, stroke ends, entries that start inactive).
# The build writes them beside the screens it makes (see content.cmake).
add_executable(write_expectations ${CMAKE_CURRENT_LIST_DIR}/write_expectations.cpp)
target_link_libraries(write_expectations PRIVATE bram_project bram_glyphs)
