# The Debian package, built by CPack from the install rules: `make package` (or
# `cmake --build build --target package`) writes build/<name>_<version>_<arch>.deb.

# PACKAGE_HOMEPAGE comes from packaging/CMakeLists.txt, which names it in the metadata too.
set(PACKAGE_MAINTAINER "The simulator's maintainers <simulateur-multiplexage@multiplexage.invalid>"
  CACHE STRING "Maintainer of the Debian package")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR ${PACKAGE_VENDOR})
set(CPACK_PACKAGE_CONTACT ${PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${PACKAGE_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching simulator of a car's multiplexed electrical system")
set(CPACK_PACKAGE_DESCRIPTION
  "Simulateur de multiplexage automobile: one French window shows two mock-ups
in 3D with their controls. Turn the steering dial and the wheel turns while
the window shows the frame of the steering-angle sensor (identifier 305);
move the light switch and the lamps and a dashboard tell-tale light up while
the window shows the lighting frame (identifier 094) in hexadecimal or in
bits. For automotive-electronics classes.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

# On Windows: the portable zip, one folder holding the program and all it loads (the MSI is the
# `msi` target, packaging/windows).
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
  return()
endif()

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PACKAGE_HOMEPAGE})
# The libraries the program links come from dpkg-shlibdeps; what it loads only at run time is
# named here: Qt's xcb platform plugin and its GLX integration (in libqt6gui6 on Debian), Mesa's
# GLX and DRI drivers (the software renderer among them) and the typeface of the bands.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6gui6 (>= 6.4), libglx-mesa0, libgl1-mesa-dri, fonts-crosextra-carlito")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A package carries a stripped program; a Debug build keeps its symbols.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(CPACK_STRIP_FILES ON)
endif()

include(CPack)
