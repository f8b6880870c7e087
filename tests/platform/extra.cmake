# The keyring test talks to a real Secret Service, started for it in a D-Bus session of its own.
add_executable(keyring_secret_service ${CMAKE_CURRENT_LIST_DIR}/keyring_secret_service.cpp)
target_link_libraries(keyring_secret_service PRIVATE ${VEMO_TESTS_LINK_platform})
vemo_warnings(keyring_secret_service)
vemo_moc_included(keyring_secret_service)
add_test(NAME keyring_secret_service
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/with-keyring.sh $<TARGET_FILE:keyring_secret_service>
  WORKING_DIRECTORY ${VEMO_BIN_DIR})
set_tests_properties(keyring_secret_service PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)

# The same keyring made slow or silent: the test stops and resumes the keyring daemon itself.
find_package(Qt6 REQUIRED COMPONENTS DBus)
add_executable(keyring_slow ${CMAKE_CURRENT_LIST_DIR}/keyring_slow.cpp)
target_link_libraries(keyring_slow PRIVATE vemo_testsupport Qt6::DBus)
vemo_warnings(keyring_slow)
vemo_moc_included(keyring_slow)
add_test(NAME keyring_slow
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/with-keyring.sh $<TARGET_FILE:keyring_slow>
  WORKING_DIRECTORY ${VEMO_BIN_DIR})
# Half a minute of waiting on the keyring: started first, it runs beside the rest of the suite.
set_tests_properties(keyring_slow PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120 COST 1000)
