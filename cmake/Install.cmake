# Installing on Linux, and the Debian package made from the same rules by CPack:
#   bin/lumiko                                the program
#   libexec/lumiko/lumiko-boxpicture.so       the message box's picture (X11 and Wayland), loaded when shown
#   share/xscreensaver/config/lumiko.xml      XScreenSaver's settings description (command: -root)
#   libexec/xscreensaver/lumiko -> bin/lumiko where XScreenSaver, xsecurelock and MATE's screen
#                                             saver look for programs
#   share/applications/screensavers/lumiko.desktop  MATE's screen saver's entry (runs that link)
#   share/man/man6/lumiko.6.gz                the manual page (screen savers are section 6)
#   share/doc/lumiko/copyright, changelog.gz  what Debian's policy asks of every package
#   share/lintian/overrides/lumiko            what Debian's checker is told (a Polish word)
include(GNUInstallDirs)

install(TARGETS lumiko RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lumiko_boxpicture_module)
  install(TARGETS lumiko_boxpicture_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/lumiko)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/xscreensaver/lumiko.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

# Compressed as Debian's policy wants them (gzip -9n: the best compression, no name or time
# inside, so the same source gives the same bytes); man reads them so under any prefix.
set(lumiko_gzipped)
foreach(source docs/lumiko.6 packaging/debian/changelog)
  get_filename_component(name ${source} NAME)
  set(gzipped ${PROJECT_BINARY_DIR}/install-docs/${name}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/install-docs
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${PROJECT_SOURCE_DIR}/${source} ${gzipped}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND lumiko_gzipped ${gzipped})
endforeach()
add_custom_target(lumiko_install_docs ALL DEPENDS ${lumiko_gzipped})
install(FILES ${PROJECT_BINARY_DIR}/install-docs/lumiko.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${PROJECT_BINARY_DIR}/install-docs/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumiko)

# A relative link, so the installed tree works under any prefix and inside the package.
file(RELATIVE_PATH lumiko_link_target /${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver /${CMAKE_INSTALL_BINDIR}/lumiko)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/install-links)
file(CREATE_LINK ${lumiko_link_target} ${PROJECT_BINARY_DIR}/install-links/lumiko SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/install-links/lumiko DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)

# MATE's screen saver runs only programs found in its own folder or XScreenSaver's, named by their
# full path: the entry names the link above under the prefix it is installed to (known only
# while installing: CPack installs under /usr).
install(CODE "
  set(LUMIKO_XSCREENSAVER_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver\")
  configure_file(\"${PROJECT_SOURCE_DIR}/resources/mate-screensaver/lumiko.desktop.in\"
                 \"${PROJECT_BINARY_DIR}/install-entries/lumiko.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/screensavers\"
       TYPE FILE FILES \"${PROJECT_BINARY_DIR}/install-entries/lumiko.desktop\")
")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME lumiko)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumiko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumiko")
set(CPACK_PACKAGE_CONTACT "Lumiko <lumiko@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OpenGL screen saver: a lit, textured cube that spins")
# The long description, how each desktop starts the saver among it: CPack puts a blank before
# each line and " ." for an empty one; a line that starts with blanks is shown as it is. Its lines
# stay under 80 characters, as Debian wants them.
file(READ ${PROJECT_SOURCE_DIR}/packaging/debian/description CPACK_PACKAGE_DESCRIPTION)
set(CPACK_VERBATIM_VARIABLES ON)  # written into CPack's configuration as they are (quotes, backslashes)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian strips (packaging/debian/strip.cmake), not by CPack's plain strip.
set(CPACK_STRIP_FILES OFF)
set(CPACK_LUMIKO_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian/strip.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # lumiko_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lumiko.example.com")
# Dependencies computed from the libraries the program links (dpkg-shlibdeps), not listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | xsecurelock")
include(CPack)
