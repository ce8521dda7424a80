# Fails when the game's code includes a header of the desktop platform layer. The game reaches
# the platform only through what common/ declares; the platform layer implements that and starts
# the game, so the dependency points one way. (Headers of the engine's own platform folder, such
# as platform/desktop/CCGLViewImpl-desktop.h, are the engine's and may be included.)
#
#   cmake -DSOURCE_DIR=<project> -DGAME_DIRS="app;common;game" -P CheckLayers.cmake
set(offences "")
foreach(dir ${GAME_DIRS})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"platform/desktop/")
    foreach(line ${includes})
      string(REGEX REPLACE ".*\"(platform/desktop/[^\"]+)\".*" "\\1" header "${line}")
      if(EXISTS ${SOURCE_DIR}/${header})
        list(APPEND offences "${file} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "Game code depends on the desktop platform layer:\n  ${text}")
endif()
message(STATUS "No game folder (${GAME_DIRS}) includes the desktop platform layer")
