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
# are indented. Brackets and semicolons (in parameter values) would split CMake's list wrongly.
string(REGEX REPLACE "[][;]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}.*]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}.*]==] PROPERTIES\n"
      "  WORKING_DIRECTORY [==[${TEST_WORKING_DIRECTORY}]==]\n"
      "  ENVIRONMENT [==[${TEST_ENVIRONMENT}]==])\n")
  endif()
endforeach()
file(WRITE "${TESTS_FILE}" "${script}")
