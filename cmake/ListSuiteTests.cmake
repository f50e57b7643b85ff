# Included by ctest (see SuiteTests.cmake): lists TEST_PROGRAM's cases and writes TESTS_FILE with
# one test per suite. Inputs: TEST_PROGRAM, TEST_WORKING_DIRECTORY, TEST_ENVIRONMENT, TESTS_FILE.
execute_process(
  COMMAND "${TEST_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIRECTORY}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_PROGRAM} failed (${result}):\n${listing}")
endif()

# Only the suite lines matter ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."); the case lines
# are indented and counted for their suite. Brackets and semicolons (in parameter values) would
# split CMake's list wrongly.
string(REGEX REPLACE "[][;]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_of_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR cases_of_${suite} "${cases_of_${suite}} + 1")
  endif()
endforeach()

# A suite's time limit is the sum of the limits its cases would have as tests of their own, so a
# long window suite on a busy machine gets the time its cases are each allowed.
set(seconds_per_case 300)
set(script "")
foreach(suite IN LISTS suites)
  set(cases ${cases_of_${suite}})
  if(cases LESS 1)
    set(cases 1)
  endif()
  math(EXPR timeout "${seconds_per_case} * ${cases}")
  string(APPEND script
    "add_test([==[${suite}.*]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}.*]==] PROPERTIES\n"
    "  WORKING_DIRECTORY [==[${TEST_WORKING_DIRECTORY}]==]\n"
    "  TIMEOUT ${timeout}\n"
    "  ENVIRONMENT [==[${TEST_ENVIRONMENT}]==])\n")
endforeach()
file(WRITE "${TESTS_FILE}" "${script}")
