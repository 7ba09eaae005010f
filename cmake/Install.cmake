# Installation of the client: the executable and, on Linux, the desktop entry that makes it the
# handler of darvelacademy: links, with its icon. Packages run update-desktop-database afterwards;
# a per-user install can run `darvel-academy --register-scheme` instead.
include(GNUInstallDirs)

install(TARGETS darvel-academy RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(UNIX AND NOT APPLE)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/darvel-academy.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/images/app_icon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
          RENAME darvel-academy.png)
endif()
