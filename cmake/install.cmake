# What `cmake --install` puts under the prefix: the binary and the screens it
# loads (made in the build tree), at the place the binary looks for them from
# its own folder, and what a desktop shows of the app (cmake/desktop.cmake).
install(TARGETS brambleton RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${BRAM_CONTENT_DIR}/screens DESTINATION ${BRAM_INSTALL_CONTENT_DIR} FILES_MATCHING PATTERN "*.json")
install(FILES ${BRAM_CONTENT_DIR}/writing/skeletons.json DESTINATION ${BRAM_INSTALL_CONTENT_DIR}/writing)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The menu entry, icons, desktop metadata, manual page, changelog and copyright.
include(${CMAKE_CURRENT_LIST_DIR}/desktop.cmake)

# `cpack -G DEB` in the build folder makes brambleton_VERSION_ARCH.deb; the
# libraries it needs come from dpkg-shlibdeps, the fonts are named here.
set(CPACK_PACKAGE_NAME brambleton)
set(CPACK_PACKAGE_VENDOR "Brambleton")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description: lines of at most 80 characters, as Debian asks.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A child of three to seven picks a glyph from a menu and traces it with a"
  "finger or the mouse over a dotted outline: the dots light up in stroke order,"
  "the next ones are previewed, and a completion effect plays after the last dot."
  "Two more levels have the child write the glyph from its stroke starts over a"
  "faint model, and then alone, each stroke judged as the finger lifts."
  "There are the English capital and small letters, the numbers 1 to 10, ten"
  "shapes, the Tamil vowels and consonants, the Tamil combined letters written"
  "free-hand on a black board, and a drawing board with four chalk colours."
  "A picture of the child's progress is kept for the parents, behind a parental"
  "gate that also stands before every link out of the app.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRAM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika, fonts-noto-core, fonts-dejavu-core")
include(CPack)
