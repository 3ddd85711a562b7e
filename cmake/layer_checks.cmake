# Each layer of the platform linked alone, whole, with only the layers it
# names beneath it: a call up a layer (or to a layer it does not name) is
# left undefined and fails this link. The link order of the programs
# catches such a call only when nothing above had pulled the callee in
# already; linking every object of the layer catches it always.
get_property(layers GLOBAL PROPERTY QUINTREL_PLATFORM_LAYERS)
foreach(layer ${layers})
  set(check ${layer}_links_alone)
  add_executable(${check} ${PROJECT_SOURCE_DIR}/tests/layers/link_alone.cpp)
  target_include_directories(${check} PRIVATE ${PROJECT_SOURCE_DIR}/platform)
  target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
endforeach()
