# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, and the Debian package CPack makes of it (`make deb`).
#
#   bin/mergefort                                   the game
#   share/mergefort/assets/*.svg                    its art, found from bin/ as ../share/...
#   share/applications/mergefort.desktop            the menu entry
#   share/metainfo/example.mergefort.Mergefort.metainfo.xml   the software-centre page
#   share/icons/hicolor/{N}x{N,scalable}/apps/      the icon, PNGs drawn at build time
#   share/doc/mergefort/                            README, LICENSE and the art's licence

# The source tree's art is for a program run from this build folder only: an installed copy
# must never reach back into the tree it was built from.
if(TARGET mf_frontend)
  target_compile_definitions(mf_frontend PRIVATE MERGEFORT_BUILD_TREE="${CMAKE_BINARY_DIR}")
endif()

install(TARGETS mergefort RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mergefort/assets
        FILES_MATCHING PATTERN "*.svg" PATTERN "tuning.json")
install(FILES packaging/mergefort.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/mergefort.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME example.mergefort.Mergefort.metainfo.xml)
install(FILES assets/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME mergefort.svg)
if(TARGET icons)
  install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES assets/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME LICENSE.art)

set(CPACK_PACKAGE_NAME mergefort)
set(CPACK_PACKAGE_VENDOR "The Mergefort developers")
set(CPACK_PACKAGE_CONTACT "The Mergefort developers <mergefort@mergefort.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "merge turrets and hold the keep against waves of foes")
set(CPACK_PACKAGE_DESCRIPTION
    "Mergefort is a merge board and a tower defence in one portrait window: merge equal\n"
    "turrets into stronger ones and put the best in the use slot to fire at the knights,\n"
    "archers, mages and boss kings that march on the keep.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://mergefort.example/")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps (dpkg-dev) reads the libraries the binary links and declares their packages;
# the font is found at run time through fontconfig, so it is declared by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the front end opens on first use are not in the binary's list of needed ones,
# so dpkg-shlibdeps cannot see them: they are declared here, at the versions the build checks.
if(MERGEFORT_LAZY_LIBRARIES)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-image-2.0-0 (>= 2.6.0), libsdl2-ttf-2.0-0 (>= 2.0.15), libsdl2-mixer-2.0-0 (>= 2.0.4), libfontconfig1 (>= 2.13)")
endif()
# The Japanese, Chinese and Korean texts draw from the Noto CJK fonts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-noto-cjk")
include(CPack)

# The menu entry and the software-centre page are checked as the desktop tools read them.
if(BUILD_TESTING)
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(APPSTREAMCLI appstreamcli)
  if(DESKTOP_FILE_VALIDATE)
    add_test(NAME Packaging.DesktopFileIsValid
             COMMAND ${DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/packaging/mergefort.desktop)
  endif()
  if(APPSTREAMCLI)
    add_test(NAME Packaging.MetainfoIsValid
             COMMAND ${APPSTREAMCLI} validate --no-net
                     ${CMAKE_SOURCE_DIR}/packaging/mergefort.metainfo.xml)
  endif()
endif()
