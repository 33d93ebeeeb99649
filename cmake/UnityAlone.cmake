# Sources a unity build compiles on their own (cmake/unity-alone.txt): each defines a file-local
# name that another file of its target defines too, or is thrown by another file's using-directive
# into an ambiguity. Batched, they would not compile; alone, they build as in any other build.
if(GV_UNITY_BUILD)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unity-alone.txt gv_unity_alone REGEX "^[^#]")
  list(TRANSFORM gv_unity_alone PREPEND ${PROJECT_SOURCE_DIR}/)
  # Source properties belong to the folder that made the target: every folder this build added.
  get_property(gv_unity_dirs DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set_source_files_properties(${gv_unity_alone} DIRECTORY ${gv_unity_dirs}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
