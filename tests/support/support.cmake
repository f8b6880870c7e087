# Test support in two levels: what every test needs (a headless application, program folders, the
# test doubles of the platform's hooks), and the program's own application object with a sandbox
# that also resets the application core's module values.
add_library(vemo_testsupport_base STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TestMain.h
  ${CMAKE_CURRENT_LIST_DIR}/OffscreenScreens.h ${CMAKE_CURRENT_LIST_DIR}/OffscreenScreens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFolders.h ${CMAKE_CURRENT_LIST_DIR}/ProgramFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestFolder.h ${CMAKE_CURRENT_LIST_DIR}/TestFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogRecorder.h ${CMAKE_CURRENT_LIST_DIR}/DialogRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryCredentialStore.h ${CMAKE_CURRENT_LIST_DIR}/MemoryCredentialStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FakeKeyrings.h ${CMAKE_CURRENT_LIST_DIR}/FakeKeyrings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqliteBusyWaits.h ${CMAKE_CURRENT_LIST_DIR}/SqliteBusyWaits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FailingDisk.h ${CMAKE_CURRENT_LIST_DIR}/FailingDisk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureFiles.h ${CMAKE_CURRENT_LIST_DIR}/PictureFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeechRecorder.h ${CMAKE_CURRENT_LIST_DIR}/SpeechRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransitionRecorder.h ${CMAKE_CURRENT_LIST_DIR}/TransitionRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkWait.h ${CMAKE_CURRENT_LIST_DIR}/WorkWait.cpp)
target_include_directories(vemo_testsupport_base PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vemo_testsupport_base PUBLIC vemo_platform Qt6::Test)
vemo_warnings(vemo_testsupport_base)
vemo_use_qt_pch(vemo_testsupport_base)
vemo_moc_included(vemo_testsupport_base)

add_library(vemo_testsupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TestSupport.h ${CMAKE_CURRENT_LIST_DIR}/TestSupport.cpp)
target_link_libraries(vemo_testsupport PUBLIC vemo_testsupport_base vemo_core)
vemo_warnings(vemo_testsupport)
vemo_use_qt_pch(vemo_testsupport)
vemo_moc_included(vemo_testsupport)

# A test program: its sources, then after FOLDER its test folder and after LINK what it links (a
# layer and its level of support).
function(vemo_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "LINK")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${arg_LINK})
  vemo_warnings(${name})
  vemo_use_test_pch(${name} ${arg_FOLDER})
  vemo_moc_included(${name})
  add_dependencies(${name} vemo_resources)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${VEMO_BIN_DIR})
  # QtTest ends a test function after 300 s; beside three busy processes a core, under the
  # sanitizers, a case that takes seconds alone has taken longer (an undo of 100,000 highlighted
  # lines, an export ended with the program).
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=1800000")
endfunction()
