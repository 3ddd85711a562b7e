# The libraries of the terminal display and of text sessions: ncursesw (with
# its terminfo library, tinfo) and libvterm, each linked from its static
# archive or as a shared library. From the archive the dynamic linker has
# one library fewer to open, map, relocate and bind at every start
# (docs/building.md gives the figures and the price).
#
# Sets QUINTREL_CURSES_LIBRARIES and QUINTREL_VTERM_LIBRARIES, what the
# platform's layers link. Needs find_package(Curses) and
# pkg_check_modules(VTERM) first.
option(QUINTREL_STATIC_CURSES "Link ncursesw and tinfo from their static archives" ON)
option(QUINTREL_STATIC_VTERM "Link libvterm from its static archive" ON)

# `out`: the static archive lib<name>.a in the folder of the shared library
# `beside` (the installed development files hold both), or empty.
function(quintrel_archive_beside out name beside)
  get_filename_component(folder "${beside}" DIRECTORY)
  set(archive "${folder}/lib${name}.a")
  if(folder AND EXISTS "${archive}")
    set(${out} "${archive}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The archives are linked in 64-bit builds only, where they are measured and
# tested: a 32-bit build's terminal tests crashed with i386's static ncurses
# (under the emulator the test command runs them in), so a 32-bit build
# links the shared libraries.
set(quintrel_archives_usable TRUE)
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(quintrel_archives_usable FALSE)
  if(QUINTREL_STATIC_CURSES OR QUINTREL_STATIC_VTERM)
    message(STATUS "A 32-bit build: ncursesw, tinfo and libvterm are linked as shared libraries")
  endif()
endif()

set(QUINTREL_CURSES_LIBRARIES ${CURSES_LIBRARIES})
if(QUINTREL_STATIC_CURSES AND quintrel_archives_usable)
  quintrel_archive_beside(curses_archive ncursesw "${CURSES_NCURSES_LIBRARY}")
  quintrel_archive_beside(tinfo_archive tinfo "${CURSES_NCURSES_LIBRARY}")
  if(curses_archive AND tinfo_archive)
    # ncursesw first: it calls into tinfo.
    set(QUINTREL_CURSES_LIBRARIES ${curses_archive} ${tinfo_archive})
  else()
    message(STATUS "No libncursesw.a and libtinfo.a beside ${CURSES_NCURSES_LIBRARY}: "
                   "ncursesw is linked as a shared library")
  endif()
endif()

set(QUINTREL_VTERM_LIBRARIES PkgConfig::VTERM)
if(QUINTREL_STATIC_VTERM AND quintrel_archives_usable)
  list(GET VTERM_LINK_LIBRARIES 0 vterm_library)
  quintrel_archive_beside(vterm_archive vterm "${vterm_library}")
  if(vterm_archive)
    # The archive, with the headers and flags that pkg-config gives.
    add_library(quintrel_vterm_archive INTERFACE)
    target_link_libraries(quintrel_vterm_archive INTERFACE ${vterm_archive})
    target_include_directories(quintrel_vterm_archive SYSTEM INTERFACE
      $<TARGET_PROPERTY:PkgConfig::VTERM,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_options(quintrel_vterm_archive INTERFACE
      $<TARGET_PROPERTY:PkgConfig::VTERM,INTERFACE_COMPILE_OPTIONS>)
    set(QUINTREL_VTERM_LIBRARIES quintrel_vterm_archive)
  else()
    message(STATUS "No libvterm.a beside ${vterm_library}: libvterm is linked as a shared library")
  endif()
endif()
