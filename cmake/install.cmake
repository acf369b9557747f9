# Installing like a desktop game: the binary in bin/, its assets in share/lexidice/ (where
# app/paths.cpp looks next to an installed binary), a menu entry and the icon.
# The installed binary finds its assets at ../share/lexidice.
# Folders as a package wants them, whatever the umask of the one who builds it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Debian keeps a game's binary in games/ (`make deb` sets it); the assets stay in share/ beside.
set(LEXIDICE_INSTALL_BINDIR bin CACHE STRING "Folder under the prefix for the game's binary")
install(TARGETS lexidice RUNTIME DESTINATION ${LEXIDICE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/
  DESTINATION share/lexidice/assets)
# Built by the asset and dictionary generators; part of `all`, so present after a build.
install(DIRECTORY ${PROJECT_BINARY_DIR}/generated-assets/
  DESTINATION share/lexidice/generated-assets)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/lexidice.desktop
  DESTINATION share/applications)
install(FILES ${PROJECT_BINARY_DIR}/generated-assets/Icons/lexidice.png
  DESTINATION share/icons/hicolor/256x256/apps)
