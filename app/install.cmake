# Desktop integration: the program's entry, the document type for *.kor and
# their icons, so that a file manager opens .kor files with the program.
set(_korvelin_app ${CMAKE_CURRENT_SOURCE_DIR}/app)
include(GNUInstallDirs)
install(FILES ${_korvelin_app}/korvelin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_korvelin_app}/korvelin-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME korvelin.xml)
install(FILES ${_korvelin_app}/symbole/korvelin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${_korvelin_app}/symbole/korvelin-dokument.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes RENAME Korvelin.Document.svg)

# Refresh the desktop's caches when installing straight into a prefix; a
# package build with DESTDIR leaves that to the package's own scripts.
install(CODE "set(_korvelin_share \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    find_program(_korvelin_mime update-mime-database)
    if(_korvelin_mime)
      execute_process(COMMAND ${_korvelin_mime} "${_korvelin_share}/mime" OUTPUT_QUIET ERROR_QUIET)
    endif()
    find_program(_korvelin_desktop update-desktop-database)
    if(_korvelin_desktop)
      execute_process(COMMAND ${_korvelin_desktop} -q "${_korvelin_share}/applications"
                      OUTPUT_QUIET ERROR_QUIET)
    endif()
    find_program(_korvelin_icons gtk-update-icon-cache)
    if(_korvelin_icons AND EXISTS "${_korvelin_share}/icons/hicolor/index.theme")
      execute_process(COMMAND ${_korvelin_icons} -q -t -f "${_korvelin_share}/icons/hicolor"
                      OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()
]])
