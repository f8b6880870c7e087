# The program's pictures are drawn by a small generator program (resources/imagegen) and written into
# the Resources folder beside the executables; they ship in share/vemo/Resources.
add_executable(vemo_imagegen
  ${CMAKE_CURRENT_LIST_DIR}/imagegen/ImageGen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/imagegen/ArtKit.h ${CMAKE_CURRENT_LIST_DIR}/imagegen/ArtKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/imagegen/IconArt.h ${CMAKE_CURRENT_LIST_DIR}/imagegen/IconArt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/imagegen/SkinArt.h ${CMAKE_CURRENT_LIST_DIR}/imagegen/SkinArt.cpp)
target_link_libraries(vemo_imagegen PRIVATE Qt6::Gui)
# A build tool, not part of the program: keep it out of the program folder.
set_target_properties(vemo_imagegen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
vemo_warnings(vemo_imagegen)
# The thread-sanitized build (preset "tsan") draws the pictures with an uninstrumented generator: its
# only threads are Qt's own image-scaling pool, whose locking lies in Qt where ThreadSanitizer cannot
# see it, and it is a build step, not under test.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
  target_compile_options(vemo_imagegen PRIVATE -fno-sanitize=thread)
  target_link_options(vemo_imagegen PRIVATE -fno-sanitize=thread)
endif()

set(VEMO_IMAGE_NAMES
  folder.png
  database.png databaseMask.png servers.png serversMask.png scripts.png scriptsMask.png
  speaker.png speakerMask.png zoom_in.png zoom_inMask.png savefile.png savefileMask.png
  help.png helpMask.png support.png supportMask.png printer.png printerMask.png
  pop-norm-left.jpg pop-norm-mid.jpg pop-norm-right.jpg pop-norm-right-nomenu.jpg pop-dis-right.jpg
  pop-click-left.jpg pop-click-mid.jpg pop-click-right.jpg pop-click-right-nomenu.jpg
  mask_left.jpg mask_mid.jpg mask_right.jpg)
list(TRANSFORM VEMO_IMAGE_NAMES PREPEND ${VEMO_BIN_DIR}/Resources/ OUTPUT_VARIABLE VEMO_IMAGE_FILES)

add_custom_command(OUTPUT ${VEMO_IMAGE_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:vemo_imagegen> ${VEMO_BIN_DIR}/Resources
  DEPENDS vemo_imagegen
  COMMENT "Drawing the program's icons and button skins"
  VERBATIM)
add_custom_target(vemo_images DEPENDS ${VEMO_IMAGE_FILES})
add_dependencies(vemo_resources vemo_images)

install(FILES ${VEMO_IMAGE_FILES} DESTINATION share/vemo/Resources)
