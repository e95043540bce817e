# The format check run on the planted file (cmake -DPLANTED_DIR=<dir> -DCHECK=<check-format.cmake>
# -DCLANG_FORMAT=<clang-format> -P check-planted.cmake): it must fail and report exactly the
# lines marked "// misformatted", each once; a false alarm or a miss fails. The planted files are
# kept as <name>.planted, which no formatter or editor takes for C++, and checked as <name> in a
# scratch folder (the test's working folder) beside a copy of the tree's .clang-format.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../common/compare-planted.cmake)
if(NOT PLANTED_DIR OR NOT CHECK OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "usage: cmake -DPLANTED_DIR=<dir> -DCHECK=<check-format.cmake> -DCLANG_FORMAT=<clang-format> -P check-planted.cmake")
endif()

set(scratch ${CMAKE_CURRENT_BINARY_DIR}/planted)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
file(COPY ${CMAKE_CURRENT_LIST_DIR}/../../.clang-format DESTINATION ${scratch})
file(GLOB planted LIST_DIRECTORIES false RELATIVE ${PLANTED_DIR} ${PLANTED_DIR}/*.planted)
set(expected "")
foreach(kept IN LISTS planted)
  string(REGEX REPLACE "\\.planted$" "" file ${kept})
  file(COPY_FILE ${PLANTED_DIR}/${kept} ${scratch}/${file})
  # One list element a line: the characters that CMake's lists take as their own are put aside.
  file(READ ${scratch}/${file} content)
  string(REGEX REPLACE "[][;\\]" "_" content "${content}")
  string(REPLACE "\n" ";" content "${content}")
  set(number 0)
  foreach(line IN LISTS content)
    math(EXPR number "${number} + 1")
    if(line MATCHES "// misformatted$")
      list(APPEND expected "${file}:${number}")
    endif()
  endforeach()
endforeach()
list(LENGTH expected expected_count)
if(expected_count EQUAL 0)
  message(FATAL_ERROR "no line marked \"// misformatted\" under ${PLANTED_DIR}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${scratch} -DCLANG_FORMAT=${CLANG_FORMAT} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the format check passed the planted file:\n${output}")
endif()
string(REGEX MATCHALL "(^|\n)[^\n:]+:[0-9]+: not formatted" reported "${output}")
list(TRANSFORM reported REPLACE "^\n?([^\n]+): not formatted$" "\\1")

compare_planted("format check" expected reported "${output}")
message("format check: the ${expected_count} planted mis-formatted lines are reported, each once, and nothing else")
