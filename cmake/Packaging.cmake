# Installation and the Debian package (the folders: InstallFolders.cmake). The desktop
# entry, the AppStream metadata and the icons are named for the AppStream id.
# Folders made by the installation are rwxr-xr-x whatever the umask of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS zellupo RUNTIME DESTINATION ${ZELLUPO_PROGRAM_FOLDER})
install(FILES ${PROJECT_SOURCE_DIR}/resources/zellupo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${ZELLUPO_ID}.desktop)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${ZELLUPO_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/zellupo-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${ZELLUPO_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/zellupo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ZELLUPO_ID}.svg)

# The manual page and the changelog go in compressed, as Debian wants them; gzip -n keeps
# names and times out, so the package comes out the same from the same sources.
set(compressed)
foreach(file docs/zellupo.6 resources/debian/changelog)
    get_filename_component(name ${file} NAME)
    set(output ${PROJECT_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${file} ${PROJECT_BINARY_DIR}/compressed/${name}
        COMMAND gzip -9 -n -f ${PROJECT_BINARY_DIR}/compressed/${name}
        DEPENDS ${file}
        VERBATIM)
    list(APPEND compressed ${output})
endforeach()
add_custom_target(zellupo_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/compressed/zellupo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${PROJECT_BINARY_DIR}/compressed/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zellupo)
set(CPACK_PACKAGE_VENDOR "Orrelby")
set(CPACK_PACKAGE_CONTACT "Orrelby <orrelby@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lottery number picker with favourite numbers and a log of draws")
set(CPACK_PACKAGE_DESCRIPTION [=[
Zellupo picks lottery numbers. Choose how many numbers a draw yields (1 to 7)
and the highest number (10 to 99), press Generate, and watch seven two-digit
displays spin while a gauge fills; then the draw appears, sorted and without
repeats. Up to six favourite numbers can be fixed in advance.

Every draw of a run goes into a log that can be viewed with its totals,
printed on the default printer, saved to a text file or cleared. The
settings are kept in the user's configuration folder.]=])
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.example.org/zellupo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Debug information stays out of the installed program.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcups2 is loaded when the program first prints, so the automatic search does not see it;
# Qt's translations give its own dialogs and buttons the user's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, libcups2, qt6-translations-l10n")
# The package is made of what the build has already built (scripts/build-package.sh builds
# the program first): packing it or installing it builds nothing else, such as the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
