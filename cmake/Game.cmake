# The game, one folder per subsystem, and the desktop platform layer. Everything but the process
# entry goes into one library so tests can link it. A new subsystem adds its folder's line here.
set(GAME_DIRS
  app
  common
  game
  menu
  parents
  platform/desktop
)
set(GAME_SOURCES "")
foreach(dir ${GAME_DIRS})
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
    message(FATAL_ERROR "cmake/Game.cmake lists ${dir}/, which does not exist")
  endif()
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND GAME_SOURCES ${dir_sources})
endforeach()
list(FILTER GAME_SOURCES EXCLUDE REGEX ".*/platform/desktop/main\\.cpp$")

add_library(game STATIC ${GAME_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
kz_strict(game)
target_include_directories(game PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(game SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})
target_compile_definitions(game PUBLIC
  KZ_VERSION="${PROJECT_VERSION}" KZ_BUILD_NUMBER="${KZ_BUILD_NUMBER}")
target_link_libraries(game PUBLIC engine PkgConfig::MINIZIP nlohmann_json::nlohmann_json)

add_executable(koruzud ${PROJECT_SOURCE_DIR}/platform/desktop/main.cpp)
kz_strict(koruzud)
target_link_libraries(koruzud PRIVATE game)
