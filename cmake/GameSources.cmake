# kz_game_sources(<root> <variable>): the game's sources under <root> (app/ common/ game/ menu/
# parents/ shelf/ and the desktop platform layer), all but the process entry. The main build and
# the fuzz build both take the game from here.
function(kz_game_sources root variable)
  set(dirs app common game menu parents shelf platform/desktop)
  set(sources "")
  foreach(dir ${dirs})
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  list(FILTER sources EXCLUDE REGEX ".*/platform/desktop/main\\.cpp$")
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
