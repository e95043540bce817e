# add_qt_test(<name> SOURCES <files...> LIBS <targets...> [GUI])
#
# One Qt Test executable, registered with CTest under its own name. GUI tests run on the xcb
# platform (a real X server, Xvfb under `make test`): the offscreen platform has no usable
# OpenGL widget.
#
# With SANITIZE on, every test also runs with the sanitizers' options: leaks and undefined
# behaviour fail the test with a stack trace; reports that lie wholly in system libraries are
# suppressed by tests/sanitize/lsan.supp; dlopen'ed libraries are kept loaded until exit.
if(SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE SANITIZER_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(SANITIZER_TEST_ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitize/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
      "LD_PRELOAD=${SANITIZER_RUNTIME}:$<TARGET_FILE:keep_modules_loaded>")
endif()

# GUI tests run on a real X server on Linux; on Windows (and under Wine) on Qt's Windows platform.
if(WIN32)
  set(GUI_TEST_PLATFORM "")
  # Without a console (CTest's pipe, Wine), Qt Test on Windows writes its log to the debugger
  # instead of the output: this keeps it in CTest's output, where a failure is read.
  set(PLATFORM_TEST_ENVIRONMENT "QT_FORCE_STDERR_LOGGING=1")
else()
  set(GUI_TEST_PLATFORM "QT_QPA_PLATFORM=xcb")
endif()

# Qt's core, GUI, widget and OpenGL headers are most of what a test's compiler reads: they are
# read once, into one precompiled header (CMake's) that every test shares. A precompiled header
# serves only compilations that define every macro it was made with, the same way: it is made
# with Qt Core's alone (the macros each Qt module defines for its users are read by none of these
# headers) and the other modules' headers found through their folders. Qt Test's own headers stay
# out of it: they read macros that differ from one test to the next (QT_TESTCASE_SOURCEDIR).
# CMake's own -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds the tests without it.
function(add_tests_precompiled_header)
  # Written only when its text changes, so that configuring again rebuilds nothing.
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/tests_pch.cpp
       CONTENT "// The tests' precompiled header is built with this unit.\n")
  add_library(tests_pch STATIC ${CMAKE_CURRENT_BINARY_DIR}/tests_pch.cpp)
  target_link_libraries(tests_pch PRIVATE Qt6::Core compiler_warnings)
  foreach(module Gui Widgets OpenGL OpenGLWidgets)
    target_include_directories(tests_pch SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_precompile_headers(tests_pch PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/precompiled.h)
endfunction()

function(add_qt_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS} compiler_warnings)
  target_precompile_headers(${name} REUSE_FROM tests_pch)
  # Tests include their shared helpers as "tests/common/..."
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name})
  set(environment ${SANITIZER_TEST_ENVIRONMENT} ${PLATFORM_TEST_ENVIRONMENT})
  if(T_GUI)
    if(GUI_TEST_PLATFORM)
      list(APPEND environment ${GUI_TEST_PLATFORM})
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
  if(environment)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()

# add_qt_test_at_scales(<name> SCALES <factors...> [FUNCTIONS <test functions...>])
#
# Runs the GUI test <name> (made by add_qt_test) again at each display scale, with Qt's
# QT_SCALE_FACTOR, as the test <name>_scale_<factor> (1.5 gives <name>_scale_1_5). FUNCTIONS
# limits those runs to the test functions named, where the others assume 100 %.
function(add_qt_test_at_scales name)
  cmake_parse_arguments(T "" "" "SCALES;FUNCTIONS" ${ARGN})
  foreach(scale ${T_SCALES})
    string(REPLACE "." "_" suffix ${scale})
    add_test(NAME ${name}_scale_${suffix} COMMAND ${name} ${T_FUNCTIONS})
    set(environment ${SANITIZER_TEST_ENVIRONMENT} ${PLATFORM_TEST_ENVIRONMENT} ${GUI_TEST_PLATFORM} QT_SCALE_FACTOR=${scale})
    set_tests_properties(${name}_scale_${suffix} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
  endforeach()
endfunction()

# The command that runs the GUI test <name> on an X server of its own whose screen (3200 x 1800)
# holds the main window at a zoom of 200 %, also at a display scale of 1.5: the tests' usual
# screen does not. The sanitizers' settings go to the test alone, not to the X server. On Windows
# (Wine, whose screen is set by make test-windows), and without xvfb-run, the test runs on the
# usual display, and <environment> gets the sanitizers' settings.
function(qt_test_on_large_screen name command environment)
  find_program(XVFB_RUN xvfb-run)
  if(WIN32 OR NOT XVFB_RUN)
    set(${command} ${name} PARENT_SCOPE)
    set(${environment} ${SANITIZER_TEST_ENVIRONMENT} PARENT_SCOPE)
  else()
    set(${command} ${XVFB_RUN} -a -s "-screen 0 3200x1800x24 -noreset"
        ${CMAKE_COMMAND} -E env ${SANITIZER_TEST_ENVIRONMENT} $<TARGET_FILE:${name}> PARENT_SCOPE)
    set(${environment} "" PARENT_SCOPE)
  endif()
endfunction()

# add_qt_test_at_zooms(<name> ZOOMS <percents...> [SCALE <factor>] [FUNCTIONS <test functions...>])
#
# Runs the GUI test <name> (made by add_qt_test) again with the main window at each projector
# zoom (SIMULATEUR_TEST_ZOOM, which the window fixture reads) as the test <name>_zoom_<percent>,
# on a large screen (see qt_test_on_large_screen); with SCALE, at that display scale too, as
# <name>_zoom_<percent>_scale_<factor>. FUNCTIONS limits those runs to the test functions named.
function(add_qt_test_at_zooms name)
  cmake_parse_arguments(T "" "SCALE" "ZOOMS;FUNCTIONS" ${ARGN})
  qt_test_on_large_screen(${name} command sanitizer)
  foreach(zoom ${T_ZOOMS})
    set(test ${name}_zoom_${zoom})
    set(environment ${sanitizer} ${PLATFORM_TEST_ENVIRONMENT} ${GUI_TEST_PLATFORM} SIMULATEUR_TEST_ZOOM=${zoom})
    if(T_SCALE)
      string(REPLACE "." "_" suffix ${T_SCALE})
      set(test ${test}_scale_${suffix})
      list(APPEND environment QT_SCALE_FACTOR=${T_SCALE})
    endif()
    add_test(NAME ${test} COMMAND ${command} ${T_FUNCTIONS})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
  endforeach()
endfunction()
