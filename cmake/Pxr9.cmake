# Helpers that turn one folder into one library with its tests.
#
#   pxr9_library(<name> [QT] [DEPS <targets...>])
#     Builds lib<name> from the folder's *.cpp (not its tests/), with the repository root on the
#     include path, so headers are included as "platform/core/CString.h". When the folder has a
#     tests/ folder, its *.cpp become <name>_tests, run by ctest. QT marks a library whose tests
#     need the offscreen Qt platform.
function(pxr9_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()

  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(test_sources)
    set(test_target ${name}_tests)
    add_executable(${test_target} ${test_sources})
    target_link_libraries(${test_target} PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gmock)
    if(ARG_QT)
      target_link_libraries(${test_target} PRIVATE pxr9_gui_test_main)
    else()
      target_link_libraries(${test_target} PRIVATE GTest::gtest_main)
    endif()
    # Test discovery hands each property one value only (a list would be cut at its first item),
    # so the source folder is the one variable set here; the window tests' main sets the offscreen
    # platform and the browser's sandbox switch itself.
    gtest_discover_tests(${test_target}
      WORKING_DIRECTORY ${PXR9_BIN_DIR}
      PROPERTIES ENVIRONMENT "PXR9_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60)
    add_dependencies(${test_target} pxr9_resources)
  endif()
endfunction()

# pxr9_program(<name> SOURCES <files...> DEPS <targets...>)
function(pxr9_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  add_dependencies(${name} pxr9_resources)
endfunction()

# pxr9_benchmark(<name> SOURCES <files...> DEPS <targets...>): a Google Benchmark program in bench/.
function(pxr9_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Copies resources/ beside the executables on every build (only changed files are copied).
function(pxr9_copy_resources)
  add_custom_target(pxr9_resources ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PXR9_BIN_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources ${PXR9_BIN_DIR}
    COMMENT "Copying resources beside the programs")
endfunction()

# pxr9_fuzz_target(<name> SOURCES <files...> DEPS <targets...> CORPUS <folder>)
#   A libFuzzer program, built only in the fuzz build (PXR9_FUZZ=ON, clang). scripts/fuzz.sh replays
#   its seed corpus and fuzzes it briefly; longer runs are done by hand.
function(pxr9_fuzz_target name)
  if(NOT PXR9_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(pxr9_fuzzers ${name})
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${name} ${ARG_CORPUS}\n")
endfunction()
