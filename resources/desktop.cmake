# The program's place on a Linux desktop: a desktop entry for the menus, its icon in the icon
# theme's standard sizes, and AppStream metadata for software centres. All three carry one name.
set(VEMO_APP_ID org.vemo_db.Vemo)

target_sources(vemo_imagegen PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/imagegen/AppIconArt.h ${CMAKE_CURRENT_LIST_DIR}/imagegen/AppIconArt.cpp)

# The sizes the generator draws (appiconart::standardSizes); listed here so the build knows its outputs.
set(VEMO_APP_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(VEMO_ICON_THEME_DIR ${CMAKE_CURRENT_BINARY_DIR}/hicolor)
set(VEMO_APP_ICON_FILES)
foreach(size ${VEMO_APP_ICON_SIZES})
  list(APPEND VEMO_APP_ICON_FILES ${VEMO_ICON_THEME_DIR}/${size}x${size}/apps/${VEMO_APP_ID}.png)
endforeach()

add_custom_command(OUTPUT ${VEMO_APP_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:vemo_imagegen> --desktop-icons ${VEMO_ICON_THEME_DIR}
  DEPENDS vemo_imagegen
  COMMENT "Drawing the program's desktop icon"
  VERBATIM)
add_custom_target(vemo_desktop_icons DEPENDS ${VEMO_APP_ICON_FILES})
add_dependencies(vemo_resources vemo_desktop_icons)

install(DIRECTORY ${VEMO_ICON_THEME_DIR}/ DESTINATION share/icons/hicolor)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/${VEMO_APP_ID}.metainfo.xml DESTINATION share/metainfo)

set(VEMO_DESKTOP_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/desktop/${VEMO_APP_ID}.desktop.in)
set(VEMO_DESKTOP_STAGED ${CMAKE_CURRENT_BINARY_DIR}/staged/${VEMO_APP_ID}.desktop)
configure_file(${CMAKE_CURRENT_LIST_DIR}/desktop/install-desktop-entry.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/install-desktop-entry.cmake @ONLY)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/install-desktop-entry.cmake)
