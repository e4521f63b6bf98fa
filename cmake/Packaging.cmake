# Installing the game on a Linux desktop (`cmake --install`) and packaging it for Debian
# (`cpack -G DEB`): the program, its print module, its launcher, icons, software-centre entry and
# manual page. The folders are set in InstallDirs.cmake.

# SUMBRIX_APP_ID, the names and the version are set once, in CMakeLists.txt.
set(SUMBRIX_DATA ${CMAKE_SOURCE_DIR}/data)
# Debian wants the copyright file under the package's own name, not the project's.
set(SUMBRIX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/sumbrix)

install(TARGETS sumbrix RUNTIME DESTINATION ${SUMBRIX_INSTALL_GAMESDIR})
install(TARGETS sumbrix_print LIBRARY DESTINATION ${SUMBRIX_INSTALL_PKGLIBDIR})
install(FILES ${SUMBRIX_DATA}/${SUMBRIX_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SUMBRIX_DATA}/${SUMBRIX_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons are drawn by tools/resgen at build time under the build's res/icons/hicolor/; the
# theme gets them under the application's id.
set(SUMBRIX_ICON_DIR ${CMAKE_BINARY_DIR}/res/icons/hicolor)
foreach(size 16 32 48 64 128 256)
  install(FILES ${SUMBRIX_ICON_DIR}/${size}x${size}/apps/sumbrix.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${SUMBRIX_APP_ID}.png)
endforeach()
install(FILES ${SUMBRIX_ICON_DIR}/scalable/apps/sumbrix.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${SUMBRIX_APP_ID}.svg)

# The manual page and the changelog go in compressed, without a timestamp, so that the same
# sources give the same package.
set(SUMBRIX_GZ_DIR ${CMAKE_BINARY_DIR}/data)
set(SUMBRIX_GZ_FILES)
foreach(name sumbrix.6 changelog)
  add_custom_command(OUTPUT ${SUMBRIX_GZ_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SUMBRIX_GZ_DIR}
    COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" ${SUMBRIX_DATA}/${name} ${SUMBRIX_GZ_DIR}/${name}.gz
    DEPENDS ${SUMBRIX_DATA}/${name}
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND SUMBRIX_GZ_FILES ${SUMBRIX_GZ_DIR}/${name}.gz)
endforeach()
add_custom_target(sumbrix_desktop_files ALL DEPENDS ${SUMBRIX_GZ_FILES})
install(FILES ${SUMBRIX_GZ_DIR}/sumbrix.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${SUMBRIX_GZ_DIR}/changelog.gz ${SUMBRIX_DATA}/copyright ${CMAKE_SOURCE_DIR}/README.md
  DESTINATION ${SUMBRIX_DOC_DIR})

# The Debian package. Library dependencies come from dpkg-shlibdeps; the fonts the board and
# the print-out are drawn with are named here, since nothing links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sumbrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${SUMBRIX_ORGANISATION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic card game against the clock")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(SUMBRIX_MAINTAINER "The Sumbrix developers <sumbrix@example.org>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SUMBRIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/sumbrix/sumbrix)
# dpkg-shlibdeps reads the program and the print module, so Qt PrintSupport is named from there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Depends: the faces drawn with first (platform/font_roles.cpp): Open Sans ExtraBold for the
# board's heavy sans, Nimbus Mono PS Bold for the big results, Liberation Sans for the rest.
# Recommends: the fallback faces (Roboto, DejaVu Sans Condensed) and Qt's Wayland backend for
# Wayland sessions. Suggests: a print server; without one the print-out goes to a PDF file.
# SDL2 too: the program loads it at the first sound instead of linking it (sdl_loader.cpp).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.12), fonts-open-sans, fonts-urw-base35, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-roboto-unhinted, fonts-dejavu-extra, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Sumbrix is a single-player card game of quick sums, rebuilt for the Linux
desktop from a 1998 Windows game. Click a card of the face-down row, watch
the wheel pick plus or times, click a second card, and the result goes to
your total score. Wild cards take any value you give them; seven hands make
a set, and a countdown ends the game.")
# `make package_source` packs the sources alone, without build folders or git's.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "\\.swp$")
include(CPack)
