# What `cmake --install` puts in place, and what the Debian package (debian/)
# installs through it: the two programs, the X11 display's module, their
# manual page, the user's guide (docs/guide.md: the README is the
# developers') and copyright notes, and a desktop entry that
# opens quintrel as a window of the desktop. Nothing else.
include(GNUInstallDirs)

# The release: its version and date are those of the newest entry of
# debian/changelog, which must name the version of project().
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog quintrel_changelog_heads
     REGEX "^quintrel \\(")
list(GET quintrel_changelog_heads 0 quintrel_changelog_head)
string(REGEX REPLACE "^quintrel \\(([^)]*)\\).*" "\\1" quintrel_release "${quintrel_changelog_head}")
if(NOT quintrel_release STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is ${quintrel_release}, "
                      "project() says ${PROJECT_VERSION}: give both the same version")
endif()

# The manual page's date. In a package build SOURCE_DATE_EPOCH holds the
# time of the newest changelog entry and TIMESTAMP honours it; elsewhere the
# date is read from that entry's trailer line, so that every build of one
# release writes the same page.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP QUINTREL_MAN_DATE "%Y-%m-%d" UTC)
else()
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog quintrel_trailers REGEX "^ -- ")
  list(GET quintrel_trailers 0 quintrel_trailer)
  if(NOT quintrel_trailer MATCHES
     ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "debian/changelog's newest entry has no date: ${quintrel_trailer}")
  endif()
  set(quintrel_day ${CMAKE_MATCH_1})
  set(quintrel_year ${CMAKE_MATCH_3})
  set(quintrel_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND quintrel_months ${CMAKE_MATCH_2} quintrel_month)
  if(quintrel_month LESS 0)
    message(FATAL_ERROR "debian/changelog's newest entry has no month: ${quintrel_trailer}")
  endif()
  math(EXPR quintrel_month "${quintrel_month} + 1" OUTPUT_FORMAT DECIMAL)
  string(LENGTH "${quintrel_day}" quintrel_day_digits)
  if(quintrel_day_digits EQUAL 1)
    set(quintrel_day 0${quintrel_day})
  endif()
  if(quintrel_month LESS 10)
    set(quintrel_month 0${quintrel_month})
  endif()
  set(QUINTREL_MAN_DATE ${quintrel_year}-${quintrel_month}-${quintrel_day})
endif()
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
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md ${PROJECT_SOURCE_DIR}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quintrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The test that installs into a temporary prefix and checks the files.
if(QUINTREL_TESTS)
  add_test(NAME install.files
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/test_install.sh ${PROJECT_BINARY_DIR}
                   $<TARGET_FILE:quintrel> $<TARGET_FILE:quintrel-silent>)
  set_tests_properties(install.files PROPERTIES TIMEOUT 60)
endif()
