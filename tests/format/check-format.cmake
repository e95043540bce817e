# The house style, checked on every C++ file of the tree that git tracks (or would track: new
# files not ignored count too): clang-format with the tree's .clang-format must change nothing.
#
#   cmake -DSOURCE_DIR=<root> -DCLANG_FORMAT=<clang-format> [-DEXCLUDE=<regex of paths>] -P check-format.cmake
#
# Fails with one line per line that clang-format would change ("<file>:<line>: ..."), and the
# command that formats them. Outside a git work tree, or where git lists nothing, every C++ file
# under SOURCE_DIR is checked.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<root> -DCLANG_FORMAT=<clang-format> [-DEXCLUDE=<regex>] -P check-format.cmake")
endif()

set(cpp_pattern "\\.(h|hh|hpp|c|cc|cpp|cxx)$")
find_program(GIT_PROGRAM git)
set(listed 1)
if(GIT_PROGRAM)
  execute_process(COMMAND ${GIT_PROGRAM} ls-files --cached --others --exclude-standard
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE listed OUTPUT_VARIABLE files ERROR_QUIET)
endif()
# A folder that git ignores (a scratch folder in the build tree) lists nothing: every file of it
# is checked, as outside a work tree.
if(listed EQUAL 0 AND NOT files STREQUAL "")
  string(REPLACE "\n" ";" files "${files}")
else()
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
  list(FILTER files EXCLUDE REGEX "^build")
endif()
list(FILTER files INCLUDE REGEX "${cpp_pattern}")
if(EXCLUDE)
  list(FILTER files EXCLUDE REGEX "${EXCLUDE}")
endif()
# A tracked file deleted from the work tree is not there to check.
set(present "")
foreach(file IN LISTS files)
  if(EXISTS ${SOURCE_DIR}/${file})
    list(APPEND present ${file})
  endif()
endforeach()
list(LENGTH present file_count)
if(file_count EQUAL 0)
  message(FATAL_ERROR "no C++ file under ${SOURCE_DIR}")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --version RESULT_VARIABLE found OUTPUT_VARIABLE version
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT found EQUAL 0)
  message(FATAL_ERROR "${CLANG_FORMAT} does not run: install clang-format (scripts/install-deps does)")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${present}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

# clang-format reports each change where it begins: "<file>:<line>:<column>: error: ...".
string(REGEX MATCHALL "(^|\n)[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted" violations "${output}")
set(lines "")
set(bad_files "")
foreach(violation IN LISTS violations)
  string(REGEX MATCH "([^\n]+):([0-9]+):[0-9]+: error" match "${violation}")
  list(APPEND lines "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
  list(APPEND bad_files "${CMAKE_MATCH_1}")
endforeach()
list(REMOVE_DUPLICATES lines)
list(REMOVE_DUPLICATES bad_files)

if(NOT result EQUAL 0 AND NOT lines)
  message(FATAL_ERROR "${CLANG_FORMAT} failed:\n${output}")
endif()
if(lines)
  foreach(line IN LISTS lines)
    message("${line}: not formatted as .clang-format says")
  endforeach()
  list(LENGTH lines line_count)
  list(LENGTH bad_files bad_count)
  list(JOIN bad_files " " bad_text)
  message(FATAL_ERROR "${line_count} line(s) in ${bad_count} file(s) not formatted as .clang-format says "
                      "(${version}); to format them: ${CLANG_FORMAT} -i ${bad_text}")
endif()
message("format: ${file_count} C++ files formatted as .clang-format says (${version})")
