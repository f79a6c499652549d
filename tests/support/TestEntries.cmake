# SPDX-License-Identifier: MIT
# CTest entries for a GoogleTest program: one entry per test suite, the suite's tests run in
# one process (`--gtest_filter=Suite.*`), and one entry per test for the suites named in
# `apart`. A process per test cost more than most tests: starting the program, the renderer's
# first frame and CTest's own bookkeeping for each of some 550 entries. The list is read from
# the built program (`--gtest_list_tests`) after each link, so a new test needs no CMake edit.
#
# Included by tests/CMakeLists.txt, and run as a script (cmake -P) after each link to write
# the entries.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(MERGEFORT_TEST_ENTRIES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

  # mergefort_test_entries(target APART suite... ENVIRONMENT var=value... TIMEOUT seconds)
  function(mergefort_test_entries target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "APART;ENVIRONMENT")
    set(entries ${CMAKE_CURRENT_BINARY_DIR}/${target}_entries.cmake)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    # Lists travel to the script with "|" between their items.
    string(REPLACE ";" "|" apart "${arg_APART}")
    string(REPLACE ";" "|" environment "${arg_ENVIRONMENT}")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -D "PROGRAM=$<TARGET_FILE:${target}>" -D "ENTRIES=${entries}"
              -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}" -D "APART=${apart}"
              -D "ENVIRONMENT=${environment}" -D "TIMEOUT=${arg_TIMEOUT}"
              -P ${MERGEFORT_TEST_ENTRIES_SCRIPT}
      BYPRODUCTS ${entries}
      VERBATIM)
    file(WRITE ${include_file}
      "if(EXISTS [==[${entries}]==])\n"
      "  include([==[${entries}]==])\n"
      "else()\n"
      "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  endfunction()
  return()
endif()

# --- the script: list the program's tests and write their entries ---
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}" TIMEOUT 60
  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE "${ENTRIES}")
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()
string(REPLACE "|" ";" apart "${APART}")
string(REPLACE "|" ";" environment "${ENVIRONMENT}")

set(script "# Written by TestEntries.cmake from ${PROGRAM} --gtest_list_tests\n")
# An entry is skipped only when none of its tests ran to a pass (each skipped itself); a suite
# that ran some and skipped others passes, and its output names the skipped ones.
macro(add_entry name filter)
  string(APPEND script
    "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]")
  if(TIMEOUT)
    string(APPEND script " TIMEOUT ${TIMEOUT}")
  endif()
  if(ENVIRONMENT)
    string(APPEND script " ENVIRONMENT [==[${environment}]==]")
  endif()
  # The test program's main says "all skipped" with this code; a failure keeps GoogleTest's.
  string(APPEND script " SKIP_RETURN_CODE 77)\n")
endmacro()

# What follows a name ("  # GetParam() = ...") is the parameter's print, no part of a name.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.$")
    # A suite's line: "Suite." or "Prefix/Suite/0."
    set(suite "${CMAKE_MATCH_1}")
    list(FIND apart "${suite}" at)
    set(split FALSE)
    if(NOT at EQUAL -1)
      set(split TRUE)
    elseif(NOT suite MATCHES "^DISABLED_")
      add_entry("${suite}" "${suite}.*")
    endif()
  elseif(line MATCHES "^  ([^ ]+)$" AND split)
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_")
      add_entry("${suite}.${test}" "${suite}.${test}")
    endif()
  endif()
endforeach()
file(WRITE "${ENTRIES}" "${script}")
