# Fails when a game folder includes a folder it may not: the game's folders depend on each other
# downward only, and none depends on the desktop platform layer. The game reaches the platform only
# through what common/ declares; the platform layer implements that and starts the game, so the
# dependency points one way. (Headers of the engine's own platform folder, such as
# platform/desktop/CCGLViewImpl-desktop.h, are the engine's and may be included.)
#
#   cmake -DSOURCE_DIR=<project> -DGAME_DIRS="app;common;game" -P CheckLayers.cmake
#
# Every allowed edge, folder by folder: app -> menu -> (game, parents, shelf); shelf -> parents;
# all -> common. A folder may reach past the layer right below it (app -> shelf), never upward or
# sideways. A new game folder needs its line here.
set(ALLOWED_app app menu game parents shelf common)
set(ALLOWED_menu menu game parents shelf common)
set(ALLOWED_shelf shelf parents common)
set(ALLOWED_game game common)
set(ALLOWED_parents parents common)
set(ALLOWED_common common)

# The folders an include is checked against; everything else is the engine or a library.
set(LAYER_DIRS app common game menu parents shelf platform/desktop)

set(offences "")
foreach(dir ${GAME_DIRS})
  if(NOT DEFINED ALLOWED_${dir})
    list(APPEND offences "${dir} has no line of allowed folders in CheckLayers.cmake")
    continue()
  endif()
  file(GLOB_RECURSE files ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" header "${line}")
      foreach(layer ${LAYER_DIRS})
        string(FIND "${header}" "${layer}/" at)
        if(at EQUAL 0 AND EXISTS ${SOURCE_DIR}/${header})
          list(FIND ALLOWED_${dir} ${layer} allowed)
          if(allowed EQUAL -1)
            file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
            list(APPEND offences "${shown} includes ${header} (${dir} -> ${layer})")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "Game code includes a folder above or beside its own:\n  ${text}")
endif()
message(STATUS "The game folders (${GAME_DIRS}) include only the folders below them")
