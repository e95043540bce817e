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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching simulator of a car's multiplexed (CAN) electrical system")
set(CPACK_PACKAGE_DESCRIPTION
  "Simulateur de multiplexage automobile: one French window shows two mock-ups
of a car's multiplexed electrical system (multiplexage) in 3D with their
controls. Turn the steering dial and the wheel turns while the window shows
the CAN frame of the steering-angle sensor (identifier 305); move the light
switch and the lamps and a dashboard tell-tale light up while the window
shows the lighting frame (identifier 094) in hexadecimal or in bits. For
automotive-electronics classes; a teachers' guide in French (HTML) is in
/usr/share/doc/simulateur-multiplexage.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

# On Windows the portable zip and the MSI are the `windows_zip` and `msi` targets
# (packaging/windows), made from one staged folder.
if(WIN32)
  return()
endif()

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed with DESTDIR, so that the install rules see the package's own prefix (/usr) and not
# CPack's staging folder: the texts that name the teachers' guide are written with it.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PACKAGE_HOMEPAGE})
# The libraries the program links come from dpkg-shlibdeps (libqt6gui6 among them, which also
# carries Qt's xcb platform plugin and its GLX integration); what it loads only at run time is
# named here: Mesa's GLX and DRI drivers (the software renderer among them) and the typeface of
# the bands. Recommended: Qt's Wayland platform plugin, without which a Wayland desktop runs the
# program through XWayland, and xdg-open, which opens the teachers' guide from the menu entry.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libglx-mesa0, libgl1-mesa-dri, fonts-crosextra-carlito")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A package carries a stripped program; a Debug build keeps its symbols.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(CPACK_STRIP_FILES ON)
endif()

# Read by cpack when it builds the package: the package's file times are those of the last
# commit (SOURCE_DATE_EPOCH), and placeholder addresses are reported.
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)

include(CPack)
