# The README's list of the code's layout against the tree (cmake -DSOURCE_DIR=<root>
# -P check-readme-layout.cmake): every source file of app/, sim/ and ui/ has its entry there, by
# its name without extension, and every entry names a file that exists, so that a newcomer can
# trust the list. An entry is a line of the list's block that starts with spaces and names, in
# lower case, one file or several separated by ", ", before two spaces or the line's end.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source root> -P check-readme-layout.cmake")
endif()

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/app/* ${SOURCE_DIR}/sim/* ${SOURCE_DIR}/ui/*)
list(FILTER sources INCLUDE REGEX "\\.(h|cpp)$")
set(files "")
foreach(source IN LISTS sources)
  get_filename_component(name ${source} NAME_WE)
  if(name STREQUAL "main")
    set(name "main.cpp") # the one entry written with its extension
  endif()
  list(APPEND files ${name})
endforeach()
list(REMOVE_DUPLICATES files)

file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "## How the code is laid out" start)
if(start EQUAL -1)
  message(FATAL_ERROR "README.md has no section \"How the code is laid out\"")
endif()
string(SUBSTRING "${readme}" ${start} -1 section)
string(REGEX MATCH "\n```\n[^`]*\n```" block "${section}")
if(NOT block)
  message(FATAL_ERROR "README.md's \"How the code is laid out\" has no list in a ``` block")
endif()

# One list element a line: the characters that CMake's lists take as their own are put aside.
string(REGEX REPLACE "[][;\\]" "_" block "${block}")
string(REPLACE "\n" ";" lines "${block}")
set(entries "")
foreach(line IN LISTS lines)
  # Names end at two spaces or at the line's end: "  its own copy" is a description's line.
  if(NOT line MATCHES "^ +[a-z0-9_.]+ [^ ]" AND line MATCHES "^ +([a-z0-9_.]+(, [a-z0-9_.]+)*)(  .*)?$")
    string(REPLACE ", " ";" names "${CMAKE_MATCH_1}")
    list(APPEND entries ${names})
  endif()
endforeach()

set(missing ${files})
list(REMOVE_ITEM missing ${entries})
set(stale ${entries})
list(REMOVE_ITEM stale ${files})
if(missing OR stale)
  list(JOIN missing ", " missing_text)
  list(JOIN stale ", " stale_text)
  message(FATAL_ERROR "README.md's layout and the tree differ\n"
                      "files of app/, sim/ and ui/ it does not list: ${missing_text}\n"
                      "entries with no such file: ${stale_text}")
endif()
list(LENGTH files count)
message("readme_layout: the README lists the ${count} files of app/, sim/ and ui/ (by name), and nothing else")
