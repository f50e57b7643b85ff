# One ctest test per test suite of a window test program.
#
# Every window test process pays the Qt start-up (platform plugin, fonts) before its first case:
# about a third of a CPU second, more than most cases cost themselves. A window test program's
# cases are therefore run a suite at a time, each suite as one ctest test named "<suite>.*" that
# runs the program with --gtest_filter=<suite>.*; gtest still runs and reports every case, and a
# failing case fails its suite's test. Like gtest_discover_tests(... PRE_TEST), the suites are
# listed when ctest starts, from the built program, so a new suite needs no new configure.

# Off, each case is a ctest test of its own, as for the logic test programs (to compare the cost).
option(PXR9_SUITE_TESTS "Run the window test programs' cases one suite a process" ON)

set(PXR9_SUITE_LISTER ${CMAKE_CURRENT_LIST_DIR}/ListSuiteTests.cmake)

# pxr9_add_suite_tests(<target> WORKING_DIRECTORY <dir> ENVIRONMENT <NAME=value>)
function(pxr9_add_suite_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "WORKING_DIRECTORY;ENVIRONMENT" "")
  if(NOT PXR9_SUITE_TESTS)
    gtest_discover_tests(${target}
      WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
      PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}"
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60)
    return()
  endif()
  pxr9_add_listed_tests(${target} ${target}_suites
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY} ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# pxr9_add_filtered_test(<target> <test name> <gtest filter> WORKING_DIRECTORY <dir>
#                        ENVIRONMENT <NAME=value;...>)
#   One ctest test that runs the cases of <target> the filter selects; like a suite's test, its time
#   limit is the sum of the limits its cases would have as tests of their own. The arguments are
#   read whole, so an environment of several variables stays one list.
function(pxr9_add_filtered_test target name filter)
  cmake_parse_arguments(PARSE_ARGV 3 ARG "" "WORKING_DIRECTORY;ENVIRONMENT" "")
  pxr9_add_listed_tests(${target} ${name} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    ENVIRONMENT "${ARG_ENVIRONMENT}" TEST_NAME ${name} FILTER ${filter})
endfunction()

# Writes the include file that lists <target>'s cases when ctest starts (again only after the
# program or the lister changed) and adds its tests: one per suite, or with TEST_NAME one for the
# cases its FILTER selects.
function(pxr9_add_listed_tests target file_stem)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "WORKING_DIRECTORY;ENVIRONMENT;TEST_NAME;FILTER" "")
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${file_stem}_include.cmake)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${file_stem}.cmake)
  string(CONCAT content
    "set(program [==[$<TARGET_FILE:${target}>]==])\n"
    "if(EXISTS \"\${program}\")\n"
    "  if(NOT EXISTS [==[${tests_file}]==] OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${program}\" OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${PXR9_SUITE_LISTER}]==])\n"
    "    set(TEST_PROGRAM \"\${program}\")\n"
    "    set(TEST_WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==])\n"
    "    set(TEST_ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n"
    "    set(TEST_NAME [==[${ARG_TEST_NAME}]==])\n"
    "    set(TEST_FILTER [==[${ARG_FILTER}]==])\n"
    "    set(TESTS_FILE [==[${tests_file}]==])\n"
    "    include([==[${PXR9_SUITE_LISTER}]==])\n"
    "  endif()\n"
    "  include([==[${tests_file}]==])\n"
    "else()\n"
    "  add_test(${file_stem}_NOT_BUILT ${file_stem}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT ${include_file} CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
