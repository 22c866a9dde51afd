# Installation and the Debian package.
#
# `cmake --install` puts the program in bin/ and, under share/, its desktop entry, AppStream
# metainfo, icons (the hicolor theme, every size the picture generator draws), Spanish manual page
# (compressed) and, in doc/quorvane, the machine-readable copyright file and the changelog
# (compressed). `cpack -G DEB` from the build folder makes a Debian package of the same files,
# the program stripped, its dependencies computed by dpkg-shlibdeps from the libraries the program
# links; lintian reports nothing on it.
#
# The application id names the desktop entry, the metainfo, the icons and the window's desktop
# file name, so that the desktop matches the running window to its installed entry.

include(GNUInstallDirs)

set(QUORVANE_APP_ID "org.quorvane.Quorvane")
set(QUORVANE_HOMEPAGE "https://quorvane.org" CACHE STRING "Home page named in the metainfo and the package")
set(QUORVANE_SCREENSHOT_URL "${QUORVANE_HOMEPAGE}/capturas/principal.png"
    CACHE STRING "Where the metainfo's screenshot (docs/screenshot.png) is published")
set(QUORVANE_PACKAGE_MAINTAINER "Proyecto Quorvane <mantenimiento@quorvane.org>"
    CACHE STRING "Maintainer named in the Debian package")

target_compile_definitions(quorvane_app PRIVATE QUORVANE_APP_ID="${QUORVANE_APP_ID}")

set(QUORVANE_DATA_OUT ${PROJECT_BINARY_DIR}/data)
configure_file(${PROJECT_SOURCE_DIR}/data/quorvane.desktop.in
               ${QUORVANE_DATA_OUT}/${QUORVANE_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/quorvane.metainfo.xml.in
               ${QUORVANE_DATA_OUT}/${QUORVANE_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/quorvane.1.in ${QUORVANE_DATA_OUT}/quorvane.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/copyright.in ${QUORVANE_DATA_OUT}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${QUORVANE_DATA_OUT}/changelog @ONLY)
# The manual page and the changelog are installed compressed, as Debian wants them: gzip -9n keeps
# no name or time in the file, so the same sources give the same bytes. Each is compressed again
# whenever its source changes (configure_file then runs CMake again).
foreach(name quorvane.1 changelog)
  execute_process(COMMAND gzip -9n -c ${QUORVANE_DATA_OUT}/${name}
                  OUTPUT_FILE ${QUORVANE_DATA_OUT}/${name}.gz RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${name}")
  endif()
endforeach()
set(QUORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quorvane)

install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUORVANE_DATA_OUT}/${QUORVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORVANE_DATA_OUT}/${QUORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUORVANE_DATA_OUT}/quorvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUORVANE_DATA_OUT}/copyright ${QUORVANE_DATA_OUT}/changelog.gz
        DESTINATION ${QUORVANE_DOC_DIR})
# The scene file's media type (glob *.qvn and the header as magic), so that a file manager opens
# a scene with the program; and the example scenes, under the program's data folder.
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvane-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${QUORVANE_APP_ID}.xml)
file(GLOB QUORVANE_EXAMPLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/examples/*.qvn)
install(FILES ${QUORVANE_EXAMPLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvane/examples)
# Where the program looks for them (Archivo > Ejemplos): beside its own folder as installed
# (bin/../share/quorvane/examples, which follows a package or a DESTDIR to wherever it is
# unpacked), else the install prefix's folder; run from this build tree, the source tree's.
target_compile_definitions(quorvane_app PRIVATE
  QUORVANE_EXAMPLES_RELATIVE="${CMAKE_INSTALL_DATADIR}/quorvane/examples"
  QUORVANE_EXAMPLES_INSTALLED="${CMAKE_INSTALL_FULL_DATADIR}/quorvane/examples"
  QUORVANE_EXAMPLES_SOURCE="${PROJECT_SOURCE_DIR}/data/examples"
  QUORVANE_BUILD_TREE="${PROJECT_BINARY_DIR}")

# Every square icon the picture generator drew goes into the hicolor theme at its size.
file(GLOB QUORVANE_ICONS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/images/icon_*.png)
foreach(icon IN LISTS QUORVANE_ICONS)
  string(REGEX REPLACE ".*/icon_([0-9]+)\\.png$" "\\1" size "${icon}")
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUORVANE_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME "quorvane")
set(CPACK_PACKAGE_VENDOR "Proyecto Quorvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulador interactivo de electrostática en dos dimensiones")
# Lines of the long description stay within 80 columns, as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvane coloca cargas eléctricas puntuales sobre un plano cuadrado y\n"
    "muestra su campo: un mapa de colores del potencial eléctrico, flechas del\n"
    "campo, líneas de medición y líneas equipotenciales que se pueden arrastrar.\n"
    "Una carga móvil con su peso se anima bajo la fuerza eléctrica y su propio\n"
    "peso. La interfaz está en español.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${QUORVANE_PACKAGE_MAINTAINER}")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORVANE_HOMEPAGE}")
# The run-time libraries come from the program's own links; the translations give the toolkit's
# dialogs their Spanish texts (the program loads them whatever the locale); qt6-wayland lets it run
# natively on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
