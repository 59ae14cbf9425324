# The player's files besides its executable: the desktop entry and the file
# type of project packages, which scripts/install-desktop.sh registers with
# the user's desktop.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/orvane-ovscr.desktop ${CMAKE_CURRENT_LIST_DIR}/desktop/orvane-package.xml
        DESTINATION Velmora/Orvane/desktop)
# The settings window's help pages.
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/help/ DESTINATION Velmora/Orvane/help)
