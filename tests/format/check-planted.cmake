# The format check run on the planted file (cmake -DPLANTED_DIR=<dir> -DCHECK=<check-format.cmake>
# -DCLANG_FORMAT=<clang-format> -P check-planted.cmake): it must fail and report exactly the
# lines marked "// misformatted", each once; a false alarm or a miss fails.
cmake_minimum_required(VERSION 3.25)
if(NOT PLANTED_DIR OR NOT CHECK OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "usage: cmake -DPLANTED_DIR=<dir> -DCHECK=<check-format.cmake> -DCLANG_FORMAT=<clang-format> -P check-planted.cmake")
endif()

file(GLOB planted LIST_DIRECTORIES false RELATIVE ${PLANTED_DIR} ${PLANTED_DIR}/*.cpp ${PLANTED_DIR}/*.h)
set(expected "")
foreach(file IN LISTS planted)
  # One list element a line: the characters that CMake's lists take as their own are put aside.
  file(READ ${PLANTED_DIR}/${file} content)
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

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PLANTED_DIR} -DCLANG_FORMAT=${CLANG_FORMAT} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the format check passed the planted file:\n${output}")
endif()
string(REGEX MATCHALL "(^|\n)[^\n:]+:[0-9]+: not formatted" reported "${output}")
list(TRANSFORM reported REPLACE "^\n?([^\n]+): not formatted$" "\\1")

set(missed ${expected})
set(false_alarms "")
foreach(line IN LISTS reported)
  list(FIND missed "${line}" at)
  if(at EQUAL -1)
    list(APPEND false_alarms "${line}")
  else()
    list(REMOVE_AT missed ${at})
  endif()
endforeach()
if(missed OR false_alarms)
  list(JOIN missed " " missed_text)
  list(JOIN false_alarms " " false_alarm_text)
  message(FATAL_ERROR "the format check's report differs from the planted lines\n"
                      "missed: ${missed_text}\nreported but not planted (or twice): ${false_alarm_text}\n"
                      "its output:\n${output}")
endif()
message("format check: the ${expected_count} planted mis-formatted lines are reported, each once, and nothing else")
