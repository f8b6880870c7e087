# The Oracle stand-in for tests: a JDBC driver under the class name the program loads, packed as a
# test ojdbc5.jar into the build (never installed), which forwards to an H2 server that the tests
# start on 127.0.0.1; and the helper library that starts that server.
set(VEMO_JDK_HINTS /usr/lib/jvm/java-17-openjdk-amd64/bin /usr/lib/jvm/default-java/bin)
find_program(VEMO_JAVAC javac HINTS ${VEMO_JDK_HINTS})
find_program(VEMO_JAR jar HINTS ${VEMO_JDK_HINTS})
find_program(VEMO_JAVA java HINTS ${VEMO_JDK_HINTS})
find_file(VEMO_H2_JAR h2.jar PATHS /usr/share/java)
if(NOT VEMO_JAVAC OR NOT VEMO_JAR OR NOT VEMO_JAVA OR NOT VEMO_H2_JAR)
  message(FATAL_ERROR "The Oracle tests need a JDK and H2: install openjdk-17-jdk-headless and libh2-java (scripts/install-deps)")
endif()
get_filename_component(VEMO_H2_JAR_REAL ${VEMO_H2_JAR} REALPATH)

set(VEMO_ORACLE_DIR ${CMAKE_BINARY_DIR}/oracle)
file(GLOB_RECURSE VEMO_ORACLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/java/*.java)
# The driver reaches H2's client classes through its jar's class path.
file(WRITE ${VEMO_ORACLE_DIR}/manifest.txt "Class-Path: file:${VEMO_H2_JAR_REAL}\n")
configure_file(${CMAKE_CURRENT_LIST_DIR}/dictionary.sql ${VEMO_ORACLE_DIR}/dictionary.sql COPYONLY)

add_custom_command(
  OUTPUT ${VEMO_ORACLE_DIR}/ojdbc5.jar ${VEMO_ORACLE_DIR}/nodriver.jar
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VEMO_ORACLE_DIR}/classes
  COMMAND ${VEMO_JAVAC} -Xlint:all,-path -Werror -d ${VEMO_ORACLE_DIR}/classes -cp ${VEMO_H2_JAR}
          ${VEMO_ORACLE_SOURCES}
  COMMAND ${VEMO_JAR} cfm ${VEMO_ORACLE_DIR}/ojdbc5.jar ${VEMO_ORACLE_DIR}/manifest.txt
          -C ${VEMO_ORACLE_DIR}/classes .
  # A well-formed jar without the driver class, for the tests of a wrong jar.
  COMMAND ${VEMO_JAR} cf ${VEMO_ORACLE_DIR}/nodriver.jar
          -C ${VEMO_ORACLE_DIR}/classes vemotest/oracle/NoOpTrigger.class
  DEPENDS ${VEMO_ORACLE_SOURCES} ${VEMO_ORACLE_DIR}/manifest.txt
  COMMENT "Packing the test ojdbc5.jar"
  VERBATIM)
add_custom_target(vemo_oracle_jar DEPENDS ${VEMO_ORACLE_DIR}/ojdbc5.jar ${VEMO_ORACLE_DIR}/nodriver.jar)

add_library(vemo_oracle_testsupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/OracleStandIn.h ${CMAKE_CURRENT_LIST_DIR}/OracleStandIn.cpp)
target_include_directories(vemo_oracle_testsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vemo_oracle_testsupport PUBLIC vemo_testsupport_base Qt6::Core Qt6::Network)
target_compile_definitions(vemo_oracle_testsupport PRIVATE
  VEMO_TEST_JAVA="${VEMO_JAVA}"
  VEMO_TEST_H2_JAR="${VEMO_H2_JAR}"
  VEMO_TEST_ORACLE_DIR="${VEMO_ORACLE_DIR}")
add_dependencies(vemo_oracle_testsupport vemo_oracle_jar)
vemo_warnings(vemo_oracle_testsupport)
vemo_moc_included(vemo_oracle_testsupport)

# Test programs of later folders that talk to the stand-in call this. Each such program runs its
# own JVM (one per process).
function(vemo_use_oracle_standin target)
  target_link_libraries(${target} PRIVATE vemo_oracle_testsupport)
endfunction()

vemo_use_oracle_standin(tst_javabridge)
vemo_use_oracle_standin(tst_javanojvm)
vemo_use_oracle_standin(tst_oraclestandin)
vemo_use_oracle_standin(tst_sessionwork)
vemo_use_oracle_standin(tst_rowblocks)
