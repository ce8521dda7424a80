# The game, one folder per subsystem, and the desktop platform layer. A new subsystem adds its
# folder's line here; the main build and the fuzz build both take the game from this list.
set(GAME_DIRS
  app
  common
  game
  menu
  parents
  shelf
  platform/desktop
)

# kz_game_sources(<root> <variable> [DIRS <folders>]): the sources of GAME_DIRS (or of the
# folders given) under <root>, all but the process entry. A listed folder that does not exist
# stops the configuration.
function(kz_game_sources root variable)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(dirs ${GAME_DIRS})
  if(ARG_DIRS)
    set(dirs ${ARG_DIRS})
  endif()
  set(sources "")
  foreach(dir ${dirs})
    if(NOT IS_DIRECTORY ${root}/${dir})
      message(FATAL_ERROR "cmake/GameSources.cmake lists ${dir}/, which does not exist")
    endif()
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  list(FILTER sources EXCLUDE REGEX ".*/platform/desktop/main\\.cpp$")
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
