# Cross-compiling for 64-bit Windows from Debian with MinGW-w64 (package
# g++-mingw-w64-x86-64-posix: the POSIX-threads variant, which std::thread and Qt need).
# Used for Qt itself (scripts/build-qt-windows) and for the program (make windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot and from the prefixes given in
# CMAKE_PREFIX_PATH (the cross-built Qt); programs run at build time (moc, rcc) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Binutils of the same triplet: CPack's and `cmake --install --strip`'s strip, and objdump for
# reading a DLL's imports.
find_program(CMAKE_STRIP ${MINGW_TRIPLET}-strip)
find_program(CMAKE_OBJDUMP ${MINGW_TRIPLET}-objdump)
