# The creator's folder (Velmora/OVCreatorPro under the program-files folder):
# the program, the designed windows it ships ("GUI"), the help, its desktop
# entry, and what the program's own code makes at build time:
# "images/Default.ico", its icon "images/OVCreatorPro.png" and the templates
# ("Templates").
if(NOT TARGET OVCreatorPro)
  return()
endif()
set(CREATOR_INSTALL_DIR Velmora/OVCreatorPro)
install(TARGETS OVCreatorPro DESTINATION ${CREATOR_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/creator-runtime/GUI/CoolBlue.oui DESTINATION ${CREATOR_INSTALL_DIR}/GUI)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/help/ DESTINATION ${CREATOR_INSTALL_DIR}/help)
# The desktop entry, which scripts/install-desktop.sh registers with the
# user's desktop.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/orvane-ovcreatorpro.desktop DESTINATION ${CREATOR_INSTALL_DIR}/desktop)

add_executable(make_creator_files ${CMAKE_CURRENT_LIST_DIR}/install/make_creator_files.cpp)
target_link_libraries(make_creator_files PRIVATE creator_lib)
set(CREATOR_FILES_DIR ${CMAKE_CURRENT_BINARY_DIR}/creator_files)
set(CREATOR_FILES_MADE ${CREATOR_FILES_DIR}/images/Default.ico ${CREATOR_FILES_DIR}/images/OVCreatorPro.png
    ${CREATOR_FILES_DIR}/Templates/Classic\ Slideshow.ovt
    ${CREATOR_FILES_DIR}/Templates/Gentle\ Fades.ovt ${CREATOR_FILES_DIR}/Templates/Quick\ Show.ovt)
add_custom_command(OUTPUT ${CREATOR_FILES_MADE}
                   COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:make_creator_files>
                           ${CREATOR_FILES_DIR}
                   DEPENDS make_creator_files
                   COMMENT "Drawing the creator's default icon and writing its templates")
add_custom_target(creator_files ALL DEPENDS ${CREATOR_FILES_MADE})
install(DIRECTORY ${CREATOR_FILES_DIR}/images ${CREATOR_FILES_DIR}/Templates DESTINATION ${CREATOR_INSTALL_DIR})
