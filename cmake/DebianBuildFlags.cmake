# Debian's flags for a package build, as dpkg-buildflags gives them with every hardening feature
# on (DEB_BUILD_MAINT_OPTIONS=hardening=+all): _FORTIFY_SOURCE, the stack protector, format
# checks, full RELRO with immediate binding; and -ffile-prefix-map, which writes the source
# folder as "." into the debug data, so that two clones at different paths build the same
# bytes. Asked in the source folder, since that is the prefix dpkg-buildflags maps.
#
# Only for a native optimised Linux build (the flags need -O, and a sanitized build brings its
# own checks); -DDEBIAN_BUILD_FLAGS=OFF leaves the compiler's defaults.
option(DEBIAN_BUILD_FLAGS "Compile and link with Debian's hardening flags (dpkg-buildflags)" ON)

if(NOT DEBIAN_BUILD_FLAGS OR SANITIZE OR CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux"
   OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$"
   OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  return()
endif()

foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE debian_${kind}
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(WARNING "dpkg-buildflags --get ${kind} failed; building without Debian's flags")
    return()
  endif()
  separate_arguments(debian_${kind} UNIX_COMMAND "${debian_${kind}}")
endforeach()

# A build tree outside the sources would leave its own path in the debug data.
cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE binary_inside)
if(NOT binary_inside)
  list(APPEND debian_CXXFLAGS "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()

# The build type says how far to optimise and whether to keep debug data (RelWithDebInfo, the
# default, is dpkg-buildflags' own -g -O2).
list(FILTER debian_CXXFLAGS EXCLUDE REGEX "^-(O.*|g)$")
add_compile_options(${debian_CPPFLAGS} ${debian_CXXFLAGS})
add_link_options(${debian_LDFLAGS})
message(STATUS "Debian build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} | ${debian_LDFLAGS}")
