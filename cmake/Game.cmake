# The game's folders (GameSources.cmake) go into one library, all but the process entry, so
# tests can link it.
include(${PROJECT_SOURCE_DIR}/cmake/GameSources.cmake)
kz_game_sources(${PROJECT_SOURCE_DIR} GAME_SOURCES)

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
