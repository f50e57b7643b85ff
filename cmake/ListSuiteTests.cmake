# Included by ctest (see SuiteTests.cmake): lists TEST_PROGRAM's cases and writes TESTS_FILE with
# one test per suite, or with TEST_NAME one test for the cases TEST_FILTER selects. Inputs:
# TEST_PROGRAM, TEST_WORKING_DIRECTORY, TEST_ENVIRONMENT, TESTS_FILE, TEST_NAME, TEST_FILTER.
set(list_arguments --gtest_list_tests)
if(TEST_FILTER)
  list(APPEND list_arguments "--gtest_filter=${TEST_FILTER}")
endif()
execute_process(
  COMMAND "${TEST_PROGRAM}" ${list_arguments}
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

# A test's time limit is the sum of the limits its cases would have as tests of their own, so a
# long window suite on a busy machine gets the time its cases are each allowed.
set(seconds_per_case 300)
function(limit_for cases out)
  if(cases LESS 1)
    set(cases 1)
  endif()
  math(EXPR timeout "${seconds_per_case} * ${cases}")
  set(${out} ${timeout} PARENT_SCOPE)
endfunction()
function(test_script name filter cases out)
  limit_for(${cases} timeout)
  string(CONCAT text
    "add_test([==[${name}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES\n"
    "  WORKING_DIRECTORY [==[${TEST_WORKING_DIRECTORY}]==]\n"
    "  TIMEOUT ${timeout}\n"
    "  ENVIRONMENT [==[${TEST_ENVIRONMENT}]==])\n")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(script "")
if(TEST_NAME)
  set(all_cases 0)
  foreach(suite IN LISTS suites)
    math(EXPR all_cases "${all_cases} + ${cases_of_${suite}}")
  endforeach()
  test_script("${TEST_NAME}" "${TEST_FILTER}" ${all_cases} script)
else()
  foreach(suite IN LISTS suites)
    test_script("${suite}.*" "${suite}.*" ${cases_of_${suite}} suite_script)
    string(APPEND script "${suite_script}")
  endforeach()
endif()
file(WRITE "${TESTS_FILE}" "${script}")
