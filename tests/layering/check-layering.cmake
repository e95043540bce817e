# The layers' include rules, read from the sources (cmake -DSOURCE_DIR=<root> -P check-layering.cmake):
#
# - sim/ is plain C++: it includes neither Qt nor any other layer (app/, ui/, assets/);
# - ui/ knows no application: it includes neither app/, sim/ nor the application's pictures (assets/);
# - inside ui/, nothing includes ui/form/, which sits on the others.
#
# Every include is checked, whether it names its file from the root ("app/tform2.h"), beside the
# including file ("trace.h") or through "..". Fails with one line per include that breaks a rule.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source root> -P check-layering.cmake")
endif()

# A rule: the files it covers, what they must not include (a pattern of the included file's path
# from the root, or of the name as written), and why.
set(rule_count 0)
macro(rule files forbidden reason)
  math(EXPR rule_count "${rule_count} + 1")
  set(rule_${rule_count}_files "${files}")
  set(rule_${rule_count}_forbidden "${forbidden}")
  set(rule_${rule_count}_reason "${reason}")
endmacro()
rule("^sim/" "^(app|ui|assets)/" "sim/ includes no other layer")
# A Qt header: a class (<QString>), a module or a module's header (<QtGui>, <QtCore/qstring.h>),
# or an old lower-case one (<qglobal.h>); <queue> is the standard library's.
rule("^sim/" "^(Q[A-Za-z0-9_]*(/.*)?|q[a-z0-9_]*[.]h)$" "sim/ includes no Qt")
rule("^ui/" "^app/" "ui/ knows no application")
rule("^ui/" "^sim/" "ui/ and sim/ never include each other")
rule("^ui/" "^assets/" "ui/ knows no application's pictures")
rule("^ui/(anim|scene|trace|widgets)/" "^ui/form/" "the 3D form sits on the other ui/ parts, not under them")

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/sim/* ${SOURCE_DIR}/ui/*)
list(FILTER sources INCLUDE REGEX "\\.(h|hh|hpp|c|cc|cpp|cxx)$")
list(LENGTH sources source_count)
if(source_count EQUAL 0)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}/sim or ${SOURCE_DIR}/ui")
endif()

set(broken 0)
foreach(file IN LISTS sources)
  get_filename_component(folder ${file} DIRECTORY)
  # The include directives alone, so that what follows them on their lines (brackets and
  # semicolons, which CMake's lists would take as their own) never reaches a list.
  file(READ ${SOURCE_DIR}/${file} content)
  string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*[<\"][^>\"\n]+[>\"]" directives "${content}")
  foreach(directive IN LISTS directives)
    string(REGEX MATCH "([<\"])([^>\"]+)[>\"]$" name "${directive}")
    set(opening "${CMAKE_MATCH_1}")
    set(included "${CMAKE_MATCH_2}")
    if(opening STREQUAL "<")
      set(written "<${included}>")
    else()
      set(written "\"${included}\"")
    endif()
    # The file as seen from the root: beside the includer when it is there or the name starts
    # with a dot, else from the root (the one include folder of the project's own headers).
    set(path ${included})
    if(opening STREQUAL "\"" AND (included MATCHES "^\\." OR EXISTS ${SOURCE_DIR}/${folder}/${included}))
      cmake_path(SET path NORMALIZE "${folder}/${included}")
    endif()
    foreach(i RANGE 1 ${rule_count})
      if(file MATCHES "${rule_${i}_files}"
         AND (path MATCHES "${rule_${i}_forbidden}" OR included MATCHES "${rule_${i}_forbidden}"))
        message("${file}: #include ${written}: ${rule_${i}_reason}")
        math(EXPR broken "${broken} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) break the layering")
endif()
message("layering: ${source_count} files of sim/ and ui/ checked, every include keeps to its layer")
