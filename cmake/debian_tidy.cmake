# Run by CPack on the staged files, before the Debian package is made: what
# Debian's own packaging tools would do. Manual pages and large documents
# are compressed (links to a page follow it), and the changelog that a
# native package must carry is added.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")

foreach(path IN LISTS staged)
  if(path MATCHES "/share/man/man[1-9]/[^/]+\\.[1-9]$")
    if(IS_SYMLINK "${path}")
      file(READ_SYMLINK "${path}" target)
      file(REMOVE "${path}")
      file(CREATE_LINK "${target}.gz" "${path}.gz" SYMBOLIC)
    else()
      execute_process(COMMAND gzip -9nf "${path}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
  elseif(path MATCHES "/share/doc/[^/]+/README[^/]*$")
    execute_process(COMMAND gzip -9nf "${path}" COMMAND_ERROR_IS_FATAL ANY)
  elseif(path MATCHES "/share/doc/[^/]+/copyright$")
    get_filename_component(docdir "${path}" DIRECTORY)
    configure_file("${CPACK_QUINTREL_CHANGELOG}" "${docdir}/changelog" COPYONLY)
    execute_process(COMMAND gzip -9nf "${docdir}/changelog" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
