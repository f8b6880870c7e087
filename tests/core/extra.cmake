# Stored passwords against a real Secret Service, started for the test in a D-Bus session of its own.
add_executable(keyring_storedpasswords ${CMAKE_CURRENT_LIST_DIR}/keyring_storedpasswords.cpp)
target_link_libraries(keyring_storedpasswords PRIVATE ${VEMO_TESTS_LINK_core})
vemo_warnings(keyring_storedpasswords)
vemo_moc_included(keyring_storedpasswords)
add_test(NAME keyring_storedpasswords
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../platform/with-keyring.sh $<TARGET_FILE:keyring_storedpasswords>
  WORKING_DIRECTORY ${VEMO_BIN_DIR})
set_tests_properties(keyring_storedpasswords PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)

# One copy of the store's creation at start-up, run several times at once by tst_localstore.
add_executable(store_maker ${CMAKE_CURRENT_LIST_DIR}/store_maker.cpp)
target_link_libraries(store_maker PRIVATE ${VEMO_TESTS_LINK_core})
vemo_warnings(store_maker)
add_dependencies(tst_localstore store_maker)
target_compile_definitions(tst_localstore PRIVATE VEMO_STORE_MAKER="$<TARGET_FILE:store_maker>")

# The same keyring found locked, with no prompt that could unlock it.
add_executable(keyring_locked ${CMAKE_CURRENT_LIST_DIR}/keyring_locked.cpp)
target_link_libraries(keyring_locked PRIVATE ${VEMO_TESTS_LINK_core})
vemo_warnings(keyring_locked)
vemo_moc_included(keyring_locked)
add_test(NAME keyring_locked
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../platform/with-keyring.sh --locked $<TARGET_FILE:keyring_locked>
  WORKING_DIRECTORY ${VEMO_BIN_DIR})
set_tests_properties(keyring_locked PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
