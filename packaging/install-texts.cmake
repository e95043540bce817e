# Run by the install rules (packaging/CMakeLists.txt): writes the desktop entry, the AppStream
# metadata, the manual page and the doc-base registration with the path of the teachers' guide under this installation's
# prefix, then installs them as install(FILES) would (DESTDIR honoured, files listed in the
# install manifest).

foreach(dir datadir docdir mandir)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(GUIDE "${docdir}/guide-enseignant.html")

configure_file(${texts_source}/desktop.in ${texts_build}/${APP_ID}.desktop @ONLY)
configure_file(${texts_source}/metainfo.xml.in ${texts_build}/${APP_ID}.metainfo.xml @ONLY)
configure_file(${texts_source}/doc-base.in ${texts_build}/simulateur-multiplexage @ONLY)
configure_file(${texts_source}/simulateur.1.in ${texts_build}/simulateur.1 @ONLY)
execute_process(COMMAND ${GZIP_PROGRAM} -9nc ${texts_build}/simulateur.1
  OUTPUT_FILE ${texts_build}/simulateur.1.gz
  COMMAND_ERROR_IS_FATAL ANY)

file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES ${texts_build}/${APP_ID}.desktop)
file(INSTALL DESTINATION "${datadir}/metainfo" TYPE FILE FILES ${texts_build}/${APP_ID}.metainfo.xml)
file(INSTALL DESTINATION "${datadir}/doc-base" TYPE FILE FILES ${texts_build}/simulateur-multiplexage)
file(INSTALL DESTINATION "${mandir}/man1" TYPE FILE FILES ${texts_build}/simulateur.1.gz)
