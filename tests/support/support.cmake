add_library(vemo_testsupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TestMain.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFolders.h ${CMAKE_CURRENT_LIST_DIR}/ProgramFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogRecorder.h ${CMAKE_CURRENT_LIST_DIR}/DialogRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryCredentialStore.h ${CMAKE_CURRENT_LIST_DIR}/MemoryCredentialStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeechRecorder.h ${CMAKE_CURRENT_LIST_DIR}/SpeechRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransitionRecorder.h ${CMAKE_CURRENT_LIST_DIR}/TransitionRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestSupport.h ${CMAKE_CURRENT_LIST_DIR}/TestSupport.cpp)
target_include_directories(vemo_testsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vemo_testsupport PUBLIC vemo_lib Qt6::Test)
vemo_warnings(vemo_testsupport)

function(vemo_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vemo_testsupport)
  vemo_warnings(${name})
  add_dependencies(${name} vemo_resources)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${VEMO_BIN_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
