# The Windows build's hardening and reproducibility, for MinGW-w64's GCC:
# - the stack protector (-fstack-protector-strong) and _FORTIFY_SOURCE=2 on our own code (Qt and
#   the runtime are built as they are); their checks live in GCC's libssp, linked in statically
#   so that the folder needs no libssp-0.dll: -l:libssp.a ends every link line, after our static
#   libraries and before the -lssp that GCC adds, so nothing is left for the DLL;
# - ASLR and DEP are binutils' defaults for PE (dynamic base, high-entropy addresses, NX), which
#   tests/windows/check-windows checks on every file shipped;
# - no link time in the PE header (--no-insert-timestamp), so that one commit gives the same bytes.
# _FORTIFY_SOURCE needs optimisation, so it is left out of a Debug build.
if(NOT WIN32 OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  return()
endif()

add_compile_options(-fstack-protector-strong)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  add_compile_definitions(_FORTIFY_SOURCE=2)
endif()
string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -l:libssp.a")
add_link_options(-Wl,--no-insert-timestamp)
