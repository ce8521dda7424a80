# MODE=build: configures and builds every fuzz target with clang in ${BUILD_DIR}.
# MODE=run: runs fuzz_${TARGET} from there for ${SECONDS} seconds. New inputs go to a scratch
# corpus in the build folder; the committed seeds and regressions are only read. A crash, leak,
# hang or sanitizer report fails the test and leaves the input in ${BUILD_DIR}/artifacts/${TARGET}/:
# fix the fault and commit the input under regressions/${TARGET}/.
foreach(required MODE SOURCE_DIR BUILD_DIR CLANG CLANGXX SECONDS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunFuzzer.cmake needs -D${required}=...")
  endif()
endforeach()

if(MODE STREQUAL "build")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja
            -DCMAKE_C_COMPILER=${CLANG} -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring the fuzz targets failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "building the fuzz targets failed")
  endif()
  return()
endif()

if(NOT DEFINED TARGET)
  message(FATAL_ERROR "RunFuzzer.cmake needs -DTARGET=... to run")
endif()
set(scratch ${BUILD_DIR}/scratch-corpus/${TARGET})
set(artifacts ${BUILD_DIR}/artifacts/${TARGET})
file(MAKE_DIRECTORY ${scratch} ${artifacts})
set(inputs ${scratch})
foreach(dir ${SOURCE_DIR}/corpus/${TARGET} ${SOURCE_DIR}/regressions/${TARGET})
  if(IS_DIRECTORY ${dir})
    list(APPEND inputs ${dir})
  endif()
endforeach()

execute_process(
  COMMAND ${BUILD_DIR}/fuzz_${TARGET} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${artifacts}/ ${inputs}
  RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
  message(FATAL_ERROR "fuzz_${TARGET} found a failing input; see ${artifacts}/")
endif()
