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

# The same keyring refusing: found locked, or its first use refused.
add_executable(keyring_refused ${CMAKE_CURRENT_LIST_DIR}/keyring_refused.cpp)
target_link_libraries(keyring_refused PRIVATE ${VEMO_TESTS_LINK_core})
vemo_warnings(keyring_refused)
vemo_moc_included(keyring_refused)
foreach(state locked new)
  add_test(NAME keyring_refused_${state}
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../platform/with-keyring.sh --${state} $<TARGET_FILE:keyring_refused>
    WORKING_DIRECTORY ${VEMO_BIN_DIR})
  set_tests_properties(keyring_refused_${state} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endforeach()
