# Helpers that turn one folder into one library with its tests.

include(${CMAKE_CURRENT_LIST_DIR}/SuiteTests.cmake)

# Batched compiling: most of a file's compile time goes into the headers it includes (Qt, the
# standard library, GoogleTest), so the files of one library (and of its tests) are compiled a few
# at a time, each batch as one step. The batch files include the sources by their path from the
# repository root, so they read the same in every clone and ccache reuses a fresh clone's objects.
option(PXR9_UNITY "Compile each library's and test program's files in batches" ON)
set(PXR9_UNITY_BATCH 8 CACHE STRING "Source files per batch when PXR9_UNITY is on")

# Headers that many files include and that change often (the configuration's parts, which the whole
# configuration object includes too). The files that reach one of them, directly or through other
# headers of the tree, are batched only with each other: a change of such a header then recompiles
# the few batches of those files, not every batch where one of them happens to sit.
set(PXR9_BATCH_APART_HEADERS
  foundation/ConfigLogin.h
  foundation/ConfigLook.h
  foundation/ConfigHotKeys.h
  foundation/ConfigNotices.h)

# pxr9_reaches_batch_apart_header(<out-var> <file>)
#   Sets <out-var> to TRUE when <file> (a path from the repository root) includes one of
#   PXR9_BATCH_APART_HEADERS, directly or through the headers of the tree it includes. The answer
#   for each header is kept for the rest of the configure run.
function(pxr9_reaches_batch_apart_header out_var file)
  get_property(known GLOBAL PROPERTY PXR9_REACHES_${file} SET)
  if(known)
    get_property(answer GLOBAL PROPERTY PXR9_REACHES_${file})
    set(${out_var} ${answer} PARENT_SCOPE)
    return()
  endif()
  # Marked FALSE first, so a cycle of includes ends.
  set_property(GLOBAL PROPERTY PXR9_REACHES_${file} FALSE)
  set(answer FALSE)
  get_filename_component(folder ${file} DIRECTORY)
  file(STRINGS ${PROJECT_SOURCE_DIR}/${file} lines REGEX "^#include \"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^#include \"([^\"]+)\"")
      continue()
    endif()
    set(included ${CMAKE_MATCH_1})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${included} AND EXISTS ${PROJECT_SOURCE_DIR}/${folder}/${included})
      set(included ${folder}/${included})
    endif()
    if(included IN_LIST PXR9_BATCH_APART_HEADERS)
      set(answer TRUE)
    elseif(EXISTS ${PROJECT_SOURCE_DIR}/${included} AND NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${included})
      pxr9_reaches_batch_apart_header(answer ${included})
    endif()
    if(answer)
      break()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY PXR9_REACHES_${file} ${answer})
  set(${out_var} ${answer} PARENT_SCOPE)
endfunction()

# Files that cannot share a batch for a reason the scan below does not see (a file-scope
# `using namespace` that makes a later file's name ambiguous, say).
include(${CMAKE_CURRENT_LIST_DIR}/CompiledAlone.cmake)

# pxr9_file_scope_names(<out-var> <source>)
#   The names <source> defines at file scope (column 0: constants, types, aliases, macros,
#   functions that are not members), which a batch's other files must not define again: a name of
#   an anonymous namespace in one file clashes with the same name in the next file of its batch.
#   Sets <out-var>_BORROWED to the names it brings in by a using-declaration (which another file's
#   name clashes with, while two files may borrow the same name), and <out-var>_OPENS_NAMESPACE
#   when it has a `using namespace` at file scope, which reaches into the files after it.
function(pxr9_file_scope_names out_var source)
  set(id "[A-Za-z_][A-Za-z0-9_]*")
  file(STRINGS ${source} lines REGEX
    "^(#define |using |typedef |struct |class |union |enum |[A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&]${id} *(\\(|=|\\[|{|;))")
  set(names)
  set(borrowed)
  set(opens FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^using namespace ")
      set(opens TRUE)
    elseif(line MATCHES "^using [A-Za-z0-9_:]*::(${id});")
      list(APPEND borrowed ${CMAKE_MATCH_1})
    elseif(line MATCHES "^#define (${id})")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^using (${id}) =")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^(struct|class|union|enum class|enum struct|enum) (${id})")
      list(APPEND names ${CMAKE_MATCH_2})
    elseif(line MATCHES "^(static |inline )*(constexpr|const) [^=(]*[ *&](${id}) *(=|\\[|{|;)")
      list(APPEND names ${CMAKE_MATCH_3})
    elseif(line MATCHES "^typedef .*[ *&](${id});")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^(using|namespace|return|extern|friend) ")
      # Not a definition of its own.
    elseif(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&](${id}) *(\\(|=|\\[|{|;)")
      # A function or a variable.
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out_var} ${names} PARENT_SCOPE)
  set(${out_var}_BORROWED ${borrowed} PARENT_SCOPE)
  set(${out_var}_OPENS_NAMESPACE ${opens} PARENT_SCOPE)
endfunction()

# pxr9_batch_sources(<target> <out-var> <sources...>)
#   Sets <out-var> to batch files that include <sources> (in sorted order) up to PXR9_UNITY_BATCH
#   at a time, where no two files of a batch define the same file-scope name and at most one file,
#   included last, opens a namespace at file scope; followed by the sources listed in
#   PXR9_COMPILED_ALONE, which are compiled alone. The files that reach one of
#   PXR9_BATCH_APART_HEADERS fill batches of their own. Without PXR9_UNITY, <out-var> is <sources>.
function(pxr9_batch_sources target out_var)
  set(sources ${ARGN})
  if(NOT PXR9_UNITY OR PXR9_UNITY_BATCH LESS 2)
    set(${out_var} ${sources} PARENT_SCOPE)
    return()
  endif()
  list(SORT sources)
  set(reaching)
  set(others)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH from_root ${PROJECT_SOURCE_DIR} ${source})
    pxr9_reaches_batch_apart_header(reaches ${from_root})
    if(reaches)
      list(APPEND reaching ${source})
    else()
      list(APPEND others ${source})
    endif()
  endforeach()
  set(alone)
  set(batch_count 0)
  set(open_batches)
  list(LENGTH reaching reaching_count)
  set(index 0)
  foreach(source IN LISTS reaching others)
    if(index EQUAL reaching_count)
      # The files that reach none of those headers start batches of their own.
      set(open_batches)
    endif()
    math(EXPR index "${index} + 1")
    file(RELATIVE_PATH from_root ${PROJECT_SOURCE_DIR} ${source})
    if(from_root IN_LIST PXR9_COMPILED_ALONE)
      list(APPEND alone ${source})
      continue()
    endif()
    pxr9_file_scope_names(names ${source})
    # An edit can add a name that clashes: the batches are made again after any edit.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    # The first batch not yet full whose files define none of these names; else a new one.
    set(chosen "")
    foreach(batch IN LISTS open_batches)
      set(clash FALSE)
      if(names_OPENS_NAMESPACE AND NOT batch_${batch}_last STREQUAL "")
        continue()
      endif()
      foreach(name IN LISTS names)
        if(name IN_LIST batch_${batch}_names OR name IN_LIST batch_${batch}_borrowed)
          set(clash TRUE)
          break()
        endif()
      endforeach()
      foreach(name IN LISTS names_BORROWED)
        if(name IN_LIST batch_${batch}_names)
          set(clash TRUE)
          break()
        endif()
      endforeach()
      if(NOT clash)
        set(chosen ${batch})
        break()
      endif()
    endforeach()
    if(chosen STREQUAL "")
      set(chosen ${batch_count})
      math(EXPR batch_count "${batch_count} + 1")
      list(APPEND open_batches ${chosen})
      set(batch_${chosen}_content "")
      set(batch_${chosen}_last "")
      set(batch_${chosen}_names "")
      set(batch_${chosen}_borrowed "")
      set(batch_${chosen}_size 0)
    endif()
    if(names_OPENS_NAMESPACE)
      set(batch_${chosen}_last "#include \"${from_root}\"\n")
    else()
      string(APPEND batch_${chosen}_content "#include \"${from_root}\"\n")
    endif()
    list(APPEND batch_${chosen}_names ${names})
    list(APPEND batch_${chosen}_borrowed ${names_BORROWED})
    math(EXPR batch_${chosen}_size "${batch_${chosen}_size} + 1")
    if(batch_${chosen}_size EQUAL PXR9_UNITY_BATCH)
      list(REMOVE_ITEM open_batches ${chosen})
    endif()
  endforeach()
  set(result)
  if(batch_count GREATER 0)
    math(EXPR last "${batch_count} - 1")
    foreach(batch RANGE ${last})
      set(file ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}_${batch}.cpp)
      # Written only when its content changes, so a new configure rebuilds no unchanged batch.
      file(CONFIGURE OUTPUT ${file} CONTENT "${batch_${batch}_content}${batch_${batch}_last}" @ONLY)
      list(APPEND result ${file})
    endforeach()
  endif()
  set(${out_var} ${result} ${alone} PARENT_SCOPE)
endfunction()

#   pxr9_library(<name> [QT] [DEPS <targets...>] [TEST_DEPS <targets...>])
#     Builds lib<name> from the folder's *.cpp (not its tests/), with the repository root on the
#     include path, so headers are included as "platform/core/CString.h". When the folder has a
#     tests/ folder, its *.cpp become <name>_tests, run by ctest. QT marks a library whose tests
#     need the offscreen Qt platform.
function(pxr9_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  pxr9_batch_sources(${name} sources ${sources})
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
    pxr9_batch_sources(${test_target} test_sources ${test_sources})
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
    if(ARG_QT)
      pxr9_add_suite_tests(${test_target}
        WORKING_DIRECTORY ${PXR9_BIN_DIR}
        ENVIRONMENT "PXR9_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    else()
      gtest_discover_tests(${test_target}
        WORKING_DIRECTORY ${PXR9_BIN_DIR}
        PROPERTIES ENVIRONMENT "PXR9_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60)
    endif()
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
  add_dependencies(${name} pxr9_bench_resources)
endfunction()

# Copies resources/ beside the executables on every build (only changed files are copied), and
# beside the benchmark programs, whose windows load the same pictures from their own folder.
# The copy puts the shipped config/keys.ini back, so the same step points it at the demo's update
# signing key again (made once in the program folder's updater-demo/, shipped nowhere): whatever
# target is built, the local broker's signed update installs in the program folder.
function(pxr9_copy_resources)
  add_custom_target(pxr9_resources ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PXR9_BIN_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources ${PXR9_BIN_DIR}
    COMMAND pxr9-package demokey ${PXR9_BIN_DIR}/updater-demo ${PXR9_BIN_DIR}/config/keys.ini
    COMMENT "Copying resources beside the programs and trusting the demo's update key")
  add_custom_target(pxr9_bench_resources
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bench
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources ${CMAKE_BINARY_DIR}/bench
    COMMENT "Copying resources beside the benchmark programs")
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

# Runs a test program's picture tests again on a display with two device pixels to a pixel, where
# the "@2x" pictures serve: pxr9_add_double_density_test(<test program> <test name> <gtest filter>
# [WEB]). WEB starts the browser engine without its sandbox, as the window tests' main does.
function(pxr9_add_double_density_test program name filter)
  cmake_parse_arguments(ARG "WEB" "" "" ${ARGN})
  if(NOT TARGET ${program})
    return()
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(ARG_WEB)
    string(APPEND environment ";QTWEBENGINE_DISABLE_SANDBOX=1")
  endif()
  string(APPEND environment ";QT_SCALE_FACTOR=2;PXR9_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  pxr9_add_filtered_test(${program} ${name} ${filter}
    WORKING_DIRECTORY ${PXR9_BIN_DIR} ENVIRONMENT "${environment}")
endfunction()
