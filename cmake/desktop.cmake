# The app on a Linux desktop, for `cmake --install` and the Debian package:
# the menu entry, the icon in the hicolor theme (the page's web/icon.svg, and
# PNGs rendered from it by the build), the AppStream metadata, the manual
# page (written from the option table that --help prints) and the package's
# changelog and copyright. The sources are in cmake/desktop/.

# The AppStream and desktop-entry identifier: the maintainer's domain
# reversed, then the app.
set(BRAM_APP_ID "invalid.brambleton.brambleton")
# Where docs/screenshots/ of this tree is published; the metadata names its
# pictures there. The project has no public home yet: a reserved name.
set(BRAM_SCREENSHOT_URL "https://brambleton.invalid/docs/screenshots" CACHE STRING
  "Web address of the published docs/screenshots folder, for the desktop metadata")
set(BRAM_MAINTAINER "Brambleton developers <developers@brambleton.invalid>")
# The menu categories, for the desktop entry and the metadata alike. Children's
# programs have only KidsGame among the registered categories, which asks for
# Game beside it; so the app shows under Education and under Games.
set(bram_categories Education Languages Game KidsGame)
list(JOIN bram_categories ";" BRAM_DESKTOP_CATEGORIES)
string(APPEND BRAM_DESKTOP_CATEGORIES ";")
list(TRANSFORM bram_categories PREPEND "    <category>" OUTPUT_VARIABLE BRAM_CATEGORIES_XML)
list(TRANSFORM BRAM_CATEGORIES_XML APPEND "</category>")
list(JOIN BRAM_CATEGORIES_XML "\n" BRAM_CATEGORIES_XML)

set(bram_desktop_src "${PROJECT_SOURCE_DIR}/cmake/desktop")
set(bram_desktop_out "${PROJECT_BINARY_DIR}/desktop")
file(MAKE_DIRECTORY "${bram_desktop_out}")
find_program(BRAM_RSVG_CONVERT rsvg-convert)
if(NOT BRAM_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the desktop icons: install Debian's librsvg2-bin (scripts/setup.sh does)")
endif()
find_program(BRAM_GZIP gzip REQUIRED)

# The releases, newest first, as metadata and as a Debian changelog.
file(STRINGS "${bram_desktop_src}/releases.txt" bram_release_lines REGEX "^[^#]")
set(BRAM_RELEASES_XML "")
set(bram_changelog "")
foreach(line IN LISTS bram_release_lines)
  if(NOT line MATCHES "^([0-9][0-9.]*) ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]) (.+)$")
    message(FATAL_ERROR "cmake/desktop/releases.txt: '${line}' is not VERSION YYYY-MM-DD NOTE")
  endif()
  set(version "${CMAKE_MATCH_1}")
  set(date "${CMAKE_MATCH_2}")
  set(note "${CMAKE_MATCH_3}")
  if(NOT DEFINED BRAM_RELEASE_DATE)
    if(NOT version VERSION_EQUAL PROJECT_VERSION)
      message(FATAL_ERROR "cmake/desktop/releases.txt: the newest release is ${version}, the project is ${PROJECT_VERSION}")
    endif()
    set(BRAM_RELEASE_DATE "${date}")
  endif()
  string(REPLACE "&" "&amp;" xml_note "${note}")
  string(REPLACE "<" "&lt;" xml_note "${xml_note}")
  string(APPEND BRAM_RELEASES_XML
    "    <release version=\"${version}\" date=\"${date}\">\n"
    "      <description>\n        <p>${xml_note}</p>\n      </description>\n    </release>\n")
  execute_process(COMMAND date -u -R -d "${date} 12:00" OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND bram_changelog "brambleton (${version}) unstable; urgency=medium\n\n  * ${note}\n\n"
    " -- ${BRAM_MAINTAINER}  ${stamp}\n\n")
endforeach()
string(STRIP "${BRAM_RELEASES_XML}" BRAM_RELEASES_XML)
set(BRAM_RELEASES_XML "    ${BRAM_RELEASES_XML}")
string(STRIP "${bram_changelog}" bram_changelog)
file(CONFIGURE OUTPUT "${bram_desktop_out}/changelog" CONTENT "${bram_changelog}\n")

configure_file("${bram_desktop_src}/app.desktop.in" "${bram_desktop_out}/${BRAM_APP_ID}.desktop" @ONLY)
configure_file("${bram_desktop_src}/app.metainfo.xml.in" "${bram_desktop_out}/${BRAM_APP_ID}.metainfo.xml" @ONLY)

# The icon at the sizes desktops ask for, from the one picture.
set(bram_icon_svg "${PROJECT_SOURCE_DIR}/web/icon.svg")
set(bram_desktop_files "")
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png "${bram_desktop_out}/icons/${size}x${size}/${BRAM_APP_ID}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${bram_desktop_out}/icons/${size}x${size}"
    COMMAND ${BRAM_RSVG_CONVERT} --width ${size} --height ${size} --output "${png}" "${bram_icon_svg}"
    DEPENDS "${bram_icon_svg}" VERBATIM)
  list(APPEND bram_desktop_files "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()

# Compressed without names or times, as Debian asks, so the bytes are the same on every build.
add_custom_command(OUTPUT "${bram_desktop_out}/brambleton.1.gz"
  COMMAND man_page ${PROJECT_VERSION} ${BRAM_RELEASE_DATE} > "${bram_desktop_out}/brambleton.1"
  COMMAND ${BRAM_GZIP} -9nf "${bram_desktop_out}/brambleton.1"
  DEPENDS man_page VERBATIM)
add_custom_command(OUTPUT "${bram_desktop_out}/changelog.gz"
  COMMAND ${BRAM_GZIP} -9nc "${bram_desktop_out}/changelog" > "${bram_desktop_out}/changelog.gz"
  DEPENDS "${bram_desktop_out}/changelog" VERBATIM)
list(APPEND bram_desktop_files "${bram_desktop_out}/brambleton.1.gz" "${bram_desktop_out}/changelog.gz")
add_custom_target(desktop_files ALL DEPENDS ${bram_desktop_files})

install(FILES "${bram_icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
  RENAME "${BRAM_APP_ID}.svg")
install(FILES "${bram_desktop_out}/${BRAM_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${bram_desktop_out}/${BRAM_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${bram_desktop_out}/brambleton.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${bram_desktop_out}/changelog.gz" "${bram_desktop_src}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
