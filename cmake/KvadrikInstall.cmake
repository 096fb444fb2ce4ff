# Installation and the Debian package. `cmake --install build --prefix P` puts the player in
# P/bin, its default skin, icons and demo movies in P/share/kvadrik, and the desktop entry, the
# MIME package and the hicolor icons in P/share where the freedesktop specifications want
# them. The installed copy only reads those; its settings live in ~/.config/kvadrik.
include(GNUInstallDirs)

install(TARGETS kvadrik kvadrik-swf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound output's module, which the player looks for in <prefix>/<libdir>/kvadrik/modules
# (a folder of the package's own, which the dynamic linker's cache has no business with).
install(TARGETS kvadrik_audio_qt LIBRARY DESTINATION ${KVADRIK_MODULE_DIR})
foreach(dir skins icons demo)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/kvadrik)
endforeach()
foreach(dir applications mime icons)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/desktop-share/${dir} DESTINATION ${CMAKE_INSTALL_DATADIR})
endforeach()

# The Debian documentation: the copyright and the changelog compressed as policy asks.
set(_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(kvadrik_changelog ALL DEPENDS ${_changelog})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${_changelog}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kvadrik)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvadrik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kvadrik developers <kvadrik@kvadrik.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skinned player for Flash movies")
set(CPACK_PACKAGE_DESCRIPTION
  "Kvadrik plays Flash movies (SWF files) with its own SWF engine in a window\n whose whole look comes from a skin: frame pictures, buttons, sliders and an\n outline. It keeps a playlist, saves screenshots, sits in the tray and opens\n movies, playlists and skins from the file manager.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the engine loads itself when a movie needs them (dpkg-shlibdeps adds the rest).
get_property(CPACK_DEBIAN_PACKAGE_DEPENDS GLOBAL PROPERTY KVADRIK_LOADED_PACKAGES)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
