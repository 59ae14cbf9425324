# The studio's help pages, beside the program (and the screensaver template
# "GDScr.dat", which the standalone screensaver installs there).
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/help/ DESTINATION Velmora/GaldrinStudio/help)
# The desktop entry, the file type of projects (".ovp") and the icon, which
# scripts/install-desktop.sh registers with the user's desktop.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/orvane-galdrinstudio.desktop
              ${CMAKE_CURRENT_LIST_DIR}/desktop/galdrin-project.xml
              ${CMAKE_CURRENT_LIST_DIR}/desktop/galdrin-studio.svg
        DESTINATION Velmora/GaldrinStudio/desktop)
