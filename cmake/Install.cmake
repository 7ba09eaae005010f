# Installation and packages. The client is the component "client"; the demo academy server, when
# built, is the component "server". `cpack` (see scripts/package.sh) makes one Debian package of
# each on Linux (darvel-academy, darvel-academy-demo-server) and the per-user NSIS installer of the
# client on Windows (packaging/windows/NSIS.template.in).
include(GNUInstallDirs)

install(TARGETS darvel-academy RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client)
# The web engine plugin: beside the executable on Windows, in the client's library folder elsewhere.
if(WIN32)
  install(TARGETS academy_webengine LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client)
else()
  install(TARGETS academy_webengine LIBRARY DESTINATION lib/darvel-academy COMPONENT client)
endif()
if(TARGET darvel-academy-server)
  install(TARGETS darvel-academy-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
endif()

set(ACADEMY_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/darvel-academy)
# The fonts and icons are compiled into the client; their licences travel with it.
install(FILES ${CMAKE_SOURCE_DIR}/assets/fonts/OFL.txt DESTINATION ${ACADEMY_DOC_DIR}/licenses
        RENAME Tajawal-OFL.txt COMPONENT client)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/LICENSE DESTINATION ${ACADEMY_DOC_DIR}/licenses
        RENAME material-design-icons-LICENSE.txt COMPONENT client)

if(UNIX AND NOT APPLE)
  # The desktop entry makes the client the handler of darvelacademy: links; the package's
  # triggers refresh the desktop and icon caches. A per-user install can run
  # `darvel-academy --register-scheme` instead.
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/darvel-academy.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT client)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/images/app_icon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
          RENAME darvel-academy.png COMPONENT client)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/images/app_icon.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME darvel-academy.svg COMPONENT client)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/copyright DESTINATION ${ACADEMY_DOC_DIR} COMPONENT client)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/darvel-academy-demo-server COMPONENT server)
endif()

if(WIN32)
  # The Qt libraries and plugins the client needs, beside it (windeployqt).
  qt_generate_deploy_app_script(TARGET darvel-academy OUTPUT_SCRIPT ACADEMY_DEPLOY_SCRIPT
                                NO_UNSUPPORTED_PLATFORM_ERROR)
  install(SCRIPT ${ACADEMY_DEPLOY_SCRIPT} COMPONENT client)
endif()

set(CPACK_PACKAGE_NAME "darvel-academy")
set(CPACK_PACKAGE_VENDOR "Darvel Academy")
set(CPACK_PACKAGE_CONTACT "Darvel Academy <support@darvel.academy>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop client of the Darvel Academy")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Darvel Academy")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://darvel.academy/")
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENT_CLIENT_DISPLAY_NAME "Darvel Academy")
set(CPACK_COMPONENT_CLIENT_DESCRIPTION
    "Desktop client of the Darvel Academy\nBrowse the academy's courses, buy them and study their lessons, in Arabic.")
set(CPACK_COMPONENT_SERVER_DISPLAY_NAME "Darvel Academy demo server")
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "Demo academy server for the Darvel Academy client\nA stand-alone server on the loopback interface with seeded\nArabic content, for trying the client.")

if(WIN32)
  set(CPACK_GENERATOR NSIS)
  set(CPACK_MONOLITHIC_INSTALL ON)
  set(CPACK_PACKAGE_FILE_NAME "DarvelAcademy-${PROJECT_VERSION}-setup")
else()
  set(CPACK_GENERATOR DEB)
endif()

# Debian packages, one per component.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME "darvel-academy")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME "darvel-academy-demo-server")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION "misc")
# Loaded at run time, so dpkg-shlibdeps cannot see them: the media backend, the platform and
# image plugins, and the desktop tools that refresh menus and icons.
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6")
set(CPACK_DEBIAN_CLIENT_PACKAGE_SUGGESTS "darvel-academy-demo-server")
if(TARGET darvel-academy-server)
  set(CPACK_COMPONENTS_ALL client server)
else()
  set(CPACK_COMPONENTS_ALL client)
endif()

# The NSIS template of this project is found through the module path.
set(CPACK_NSIS_COMPRESSOR lzma)
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/packaging/windows)
include(CPack)
