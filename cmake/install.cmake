# Installing Parlex where the desktop looks for it: the executable, the local AI backend and its
# systemd user unit, the desktop entry, the icon in the hicolor theme's sizes and as a scalable
# image, and the AppStream metadata. CPack builds a Debian package of the same files; its
# dependencies come from the libraries the executables link.
include(GNUInstallDirs)

install(TARGETS parlex parlex-backend RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The entry and the unit name the executables by their installed paths, which are known only at
# install time (cmake --install --prefix, or the package's /usr). The unit goes where the user
# manager looks under the prefix: /usr/lib/systemd/user in the package.
install(CODE "
  include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/desktop_exec.cmake\")
  include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/unit_exec.cmake\")
  if(IS_ABSOLUTE \"${CMAKE_INSTALL_BINDIR}\")
    set(bindir \"${CMAKE_INSTALL_BINDIR}\")
  else()
    set(bindir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  endif()
  parlex_exec_argument(PARLEX_EXEC \"\${bindir}/parlex\")
  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/packaging/parlex.desktop.in\"
                 \"${CMAKE_CURRENT_BINARY_DIR}/packaging/parlex.desktop\" @ONLY)
  file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/packaging/parlex.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
  parlex_unit_exec_argument(PARLEX_BACKEND_EXEC \"\${bindir}/parlex-backend\")
  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/packaging/parlex-backend.service.in\"
                 \"${CMAKE_CURRENT_BINARY_DIR}/packaging/parlex-backend.service\" @ONLY)
  file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/packaging/parlex-backend.service\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/user\")
")

foreach(size 16 32 64 128 256)
  install(FILES native/host/icons/parlex-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME parlex.png)
endforeach()
install(FILES native/host/icons/parlex.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

configure_file(packaging/app.parlex.Parlex.metainfo.xml.in packaging/app.parlex.Parlex.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/app.parlex.Parlex.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parlex)
set(CPACK_PACKAGE_VENDOR Parlex)
set(CPACK_PACKAGE_CONTACT "Parlex <packages@parlex.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dictation and writing assistant")
set(CPACK_PACKAGE_DESCRIPTION
  "Hold the dictation shortcut anywhere, speak, release: the speech is transcribed, cleaned,\
 optionally polished and typed into the application that had the focus. A second shortcut opens a\
 command palette that rewrites the selected text of any application. The package includes\
 parlex-backend, the local AI backend that forwards to any OpenAI-compatible speech and chat\
 service, with a systemd user unit that each user turns on from Parlex.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the toolkit loads at run time without linking it, so that no library names it: the X11
# platform plugin. The accessibility bus reads and inserts text where it can.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS at-spi2-core)
include(CPack)
