# What `cmake --install` puts in place, and the Debian package made of it:
# the two programs, the X11 display's module, their manual page, the README
# and copyright notes, and a desktop entry that opens quintrel as a window
# of the desktop. Nothing else.
include(GNUInstallDirs)

# The manual page, with the version and the date of this release.
string(TIMESTAMP QUINTREL_MAN_DATE "%Y-%m-%d" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/quintrel.1.in
               ${PROJECT_BINARY_DIR}/man/quintrel.1 @ONLY)
file(CREATE_LINK quintrel.1 ${PROJECT_BINARY_DIR}/man/quintrel-silent.1 SYMBOLIC)

install(TARGETS quintrel quintrel-silent RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The X11 display's module, where the programs look for it: lib/quintrel
# beside bin/ (platform/display/x11/module/x11_module.h).
if(QUINTREL_X11)
  install(TARGETS quintrel_x11 LIBRARY DESTINATION lib/quintrel)
endif()
install(FILES ${PROJECT_BINARY_DIR}/man/quintrel.1 ${PROJECT_BINARY_DIR}/man/quintrel-silent.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quintrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# ---------------------------------------------------------------- package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintrel)
set(CPACK_PACKAGE_VENDOR "The Quintrel developers")
set(CPACK_PACKAGE_CONTACT "Quintrel maintainers <maintainers@users.noreply.c-seed-8692082c.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "program starter from OS/2 in the terminal")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Debian's conventions that CPack does not follow by itself: compressed
# manual pages and a changelog.
string(TIMESTAMP QUINTREL_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(CPACK_QUINTREL_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_tidy.cmake)
include(CPack)

# The test that installs into a temporary prefix and checks the files.
if(QUINTREL_TESTS)
  add_test(NAME install.files
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/test_install.sh ${PROJECT_BINARY_DIR}
                   $<TARGET_FILE:quintrel> $<TARGET_FILE:quintrel-silent>)
  set_tests_properties(install.files PROPERTIES TIMEOUT 60)
endif()
