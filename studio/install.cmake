# The studio's help pages, beside the program (and the screensaver template
# "GDScr.dat", which the standalone screensaver installs there).
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/help/ DESTINATION Velmora/GaldrinStudio/help)
