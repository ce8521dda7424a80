# Registers the fuzz tests: fuzz_build builds every fuzz target with clang in one folder of its
# own, then one test per target runs it for a bounded time over the committed seeds and
# regressions. Without clang the tests are not registered (the regressions still run through
# the normal test suites).
#
# To add a target: write fuzz/fuzz_<name>.cpp, list it in fuzz/CMakeLists.txt, commit seeds in
# fuzz/corpus/<name>/ and add <name> here.
set(KZ_FUZZ_TARGETS ccbi spine_atlas spine_json plist png settings strings reminders ccbi_tree)
set(KZ_FUZZ_SECONDS 10 CACHE STRING "How long each fuzz test mutates inputs")

find_program(KZ_FUZZ_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
find_program(KZ_FUZZ_CLANG NAMES clang clang-16 clang-15 clang-14)
if(KZ_FUZZ_CLANGXX AND KZ_FUZZ_CLANG AND NOT KZ_SANITIZE)
  set(KZ_FUZZ_ARGUMENTS
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/fuzz
    -DBUILD_DIR=${PROJECT_BINARY_DIR}/fuzz
    -DCLANG=${KZ_FUZZ_CLANG}
    -DCLANGXX=${KZ_FUZZ_CLANGXX}
    -DSECONDS=${KZ_FUZZ_SECONDS})
  add_test(NAME fuzz_build
    COMMAND ${CMAKE_COMMAND} -DMODE=build ${KZ_FUZZ_ARGUMENTS} -P ${PROJECT_SOURCE_DIR}/fuzz/RunFuzzer.cmake)
  set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP fuzz_binaries LABELS "fuzz;no-sanitize" TIMEOUT 2400)
  foreach(target ${KZ_FUZZ_TARGETS})
    add_test(NAME fuzz_${target}
      COMMAND ${CMAKE_COMMAND} -DMODE=run -DTARGET=${target} ${KZ_FUZZ_ARGUMENTS}
        -P ${PROJECT_SOURCE_DIR}/fuzz/RunFuzzer.cmake)
    set_tests_properties(fuzz_${target} PROPERTIES
      FIXTURES_REQUIRED fuzz_binaries LABELS "fuzz;no-sanitize" TIMEOUT 600)
  endforeach()
else()
  message(STATUS "fuzz tests not registered (clang not found or sanitizer build)")
endif()
