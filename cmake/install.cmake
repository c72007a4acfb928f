# What `cmake --install` puts under the prefix: the binary and the screens it
# loads (made in the build tree), at the place the binary looks for them from
# its own folder.
install(TARGETS brambleton RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${BRAM_CONTENT_DIR}/screens DESTINATION ${BRAM_INSTALL_CONTENT_DIR} FILES_MATCHING PATTERN "*.json")
install(FILES ${BRAM_CONTENT_DIR}/writing/skeletons.json DESTINATION ${BRAM_INSTALL_CONTENT_DIR}/writing)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cpack -G DEB` in the build folder makes brambleton_VERSION_ARCH.deb; the
# libraries it needs come from dpkg-shlibdeps, the fonts are named here.
set(CPACK_PACKAGE_NAME brambleton)
set(CPACK_PACKAGE_VENDOR "Brambleton")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "A child traces a glyph from a menu with a finger over a dotted outline: English letters, numbers, shapes and Tamil letters, with a free drawing board.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brambleton developers <developers@brambleton.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika, fonts-noto-core, fonts-dejavu-core")
include(CPack)
