# `cmake --install BUILD --prefix PREFIX` puts the game where a desktop finds it:
#   PREFIX/bin/sidestrike                                the game
#   PREFIX/share/sidestrike/assets/                      its packaged assets (found from bin/)
#   PREFIX/share/applications/sidestrike.desktop         the menu entry
#   PREFIX/share/icons/hicolor/256x256/apps/sidestrike.png  its icon
include(GNUInstallDirs)

install(TARGETS sidestrike RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compiler's bookkeeping files stay in the build tree.
install(DIRECTORY ${SIDESTRIKE_ASSETS_DIR}/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/sidestrike/assets
    PATTERN ".content-*" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/sidestrike.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SIDESTRIKE_ASSETS_DIR}/icon.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
    RENAME sidestrike.png)
