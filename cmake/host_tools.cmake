# In a build for another width than the host's (cmake/m32.cmake), the tools
# that run during the build (qrc) and the probe that the tests start as a
# host program are built for the host, so they run without an emulator.
if(QUINTREL_HOST_TOOL_OPTIONS)
  foreach(tool qrc probe)
    if(TARGET ${tool})
      target_compile_options(${tool} PRIVATE ${QUINTREL_HOST_TOOL_OPTIONS})
      target_link_options(${tool} PRIVATE ${QUINTREL_HOST_TOOL_OPTIONS})
      set_target_properties(${tool} PROPERTIES CROSSCOMPILING_EMULATOR "")
    endif()
  endforeach()
endif()
