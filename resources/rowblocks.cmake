# The Java helper that reads an Oracle result set's rows in blocks: compiled at build time into
# Vemo_RowBlocks.jar in the program folder, beside the Resources folder; it ships in share/vemo.
# Without the jar at run time the program reads rows cell by cell.
set(VEMO_JDK_HINTS /usr/lib/jvm/java-17-openjdk-amd64/bin /usr/lib/jvm/default-java/bin)
find_program(VEMO_JAVAC javac HINTS ${VEMO_JDK_HINTS})
if(NOT VEMO_JAVAC)
  message(FATAL_ERROR "javac not found: the program's Java helper (Vemo_RowBlocks.jar) is compiled at "
                      "build time. Install openjdk-17-jdk-headless (scripts/install-deps).")
endif()

set(VEMO_ROWBLOCKS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/java/vemo/jdbc/RowBlocks.java)
set(VEMO_ROWBLOCKS_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/rowblocks)
set(VEMO_ROWBLOCKS_JAR ${VEMO_BIN_DIR}/Vemo_RowBlocks.jar)

# Class files for Java 8 and later, so that an older Java runtime of the user's loads them too. A
# jar is a zip file; CMake packs it, so no jar tool is needed.
add_custom_command(
  OUTPUT ${VEMO_ROWBLOCKS_JAR}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VEMO_ROWBLOCKS_CLASSES}
  COMMAND ${VEMO_JAVAC} --release 8 -Xlint:all,-options -Werror -d ${VEMO_ROWBLOCKS_CLASSES}
          ${VEMO_ROWBLOCKS_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E chdir ${VEMO_ROWBLOCKS_CLASSES}
          ${CMAKE_COMMAND} -E tar cf ${VEMO_ROWBLOCKS_JAR} --format=zip vemo
  DEPENDS ${VEMO_ROWBLOCKS_SOURCES}
  COMMENT "Compiling the Java helper Vemo_RowBlocks.jar"
  VERBATIM)
add_custom_target(vemo_rowblocks_jar DEPENDS ${VEMO_ROWBLOCKS_JAR})
add_dependencies(vemo_resources vemo_rowblocks_jar)

install(FILES ${VEMO_ROWBLOCKS_JAR} DESTINATION share/vemo)
