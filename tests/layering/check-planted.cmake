# The layering check run on the planted tree (cmake -DPLANTED_DIR=<dir> -DCHECK=<check-layering.cmake>
# -P check-planted.cmake): it must fail and report exactly the includes marked "// broken:", each
# once, and none marked "// kept:". Comparing the lines themselves, not their number, makes a
# false alarm and a miss fail together as well as apart. Every planted include carries one of the
# two marks, so that a mark mistyped cannot pass for "kept".
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../common/compare-planted.cmake)
if(NOT PLANTED_DIR OR NOT CHECK)
  message(FATAL_ERROR "usage: cmake -DPLANTED_DIR=<dir> -DCHECK=<check-layering.cmake> -P check-planted.cmake")
endif()

# The include written as the check reports it: <name> or "name", without the odd spacing.
set(directive "(^|\n)[ \t]*#[ \t]*include[ \t]*([<\"][^>\"\n]+[>\"])")

file(GLOB_RECURSE planted LIST_DIRECTORIES false RELATIVE ${PLANTED_DIR} ${PLANTED_DIR}/*)
list(SORT planted)
set(expected "")
foreach(file IN LISTS planted)
  file(READ ${PLANTED_DIR}/${file} content)
  string(REGEX MATCHALL "${directive}" includes "${content}")
  string(REGEX MATCHALL "${directive}[ \t]*// (kept|broken):" marked "${content}")
  list(LENGTH includes include_count)
  list(LENGTH marked marked_count)
  if(NOT include_count EQUAL marked_count)
    message(FATAL_ERROR "${file}: ${include_count} includes but ${marked_count} marked \"// kept:\" or \"// broken:\"")
  endif()
  string(REGEX MATCHALL "${directive}[ \t]*// broken:" broken "${content}")
  foreach(line IN LISTS broken)
    string(REGEX MATCH "[<\"][^>\"]+[>\"]" written "${line}")
    list(APPEND expected "${file}: #include ${written}")
  endforeach()
endforeach()
list(LENGTH expected expected_count)
if(expected_count EQUAL 0)
  message(FATAL_ERROR "no include marked \"// broken:\" under ${PLANTED_DIR}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PLANTED_DIR} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the layering check passed the planted tree:\n${output}")
endif()
string(REGEX MATCHALL "(^|\n)[^\n:]+: #include [<\"][^>\"\n]+[>\"]" reported "${output}")
list(TRANSFORM reported STRIP)

compare_planted("layering check" expected reported "${output}")
message("layering check: the ${expected_count} planted includes that break a rule are reported, each once, and nothing else")
