# The pictures, animation sheets, sounds, music and resource manifest, made by tools/datagen
# from data-src/. The script keeps a hash of every output's recipe, so a run after a change
# remakes only what changed; an unchanged tree does not run it at all.
#
# It is a target of its own, declared before every compile: in one target with the fonts it
# would wait for the font renderer to be built (a target's commands all wait for the programs
# any of them runs), and Ninja starts the ready steps in the order they are declared, so
# declared after the libraries it would start only once their compiles had all begun. Declared
# first, it runs from the build's first step, beside the compile (on a fresh clone its 1,223
# outputs take minutes).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE gv_data_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/data-src/art/*.svg ${PROJECT_SOURCE_DIR}/data-src/sounds/*
     ${PROJECT_SOURCE_DIR}/data-src/music/* ${PROJECT_SOURCE_DIR}/tools/datagen/*.py)
set(GV_DATA_STAMP ${CMAKE_BINARY_DIR}/datagen.stamp)
add_custom_command(
  OUTPUT ${GV_DATA_STAMP}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/datagen/make_data.py --stamp ${GV_DATA_STAMP}
  DEPENDS ${gv_data_sources} ${PROJECT_SOURCE_DIR}/data-src/fonts/fonts.txt
  COMMENT "Making the game's pictures, sounds and music"
  USES_TERMINAL)
add_custom_target(gamepictures DEPENDS ${GV_DATA_STAMP})
