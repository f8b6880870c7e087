# Fails when the default preset (the README's build for use and install) would build a test or a
# benchmark: it is configured in a scratch folder and the programs its build makes are listed.
# Run as a test: cmake -DVEMO_SOURCE=<repository> -DVEMO_WORK=<scratch folder> -P CheckDefaultBuild.cmake
cmake_minimum_required(VERSION 3.25)

# Two runs of the suite from one build folder may overlap: each run works in a folder of its own.
string(RANDOM LENGTH 12 run)
set(VEMO_WORK ${VEMO_WORK}/${run})

file(REMOVE_RECURSE ${VEMO_WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} --preset default -B ${VEMO_WORK}
  WORKING_DIRECTORY ${VEMO_SOURCE}
  OUTPUT_QUIET
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE_RECURSE ${VEMO_WORK})
  message(FATAL_ERROR "The default preset does not configure:\n${errors}")
endif()
find_program(ninja ninja REQUIRED)
execute_process(
  COMMAND ${ninja} -C ${VEMO_WORK} -t targets all
  OUTPUT_VARIABLE targets
  RESULT_VARIABLE result)
file(REMOVE_RECURSE ${VEMO_WORK})

# The programs linked, by their paths in the build folder: the program, and the one that draws its
# pictures during the build.
string(REGEX MATCHALL "[^:\n]+: CXX_EXECUTABLE_LINKER" programs "${targets}")
list(TRANSFORM programs REPLACE ": CXX_EXECUTABLE_LINKER$" "")
list(SORT programs)
set(expected bin/vemo resources/vemo_imagegen)
if(NOT result EQUAL 0 OR NOT programs STREQUAL expected)
  message(FATAL_ERROR "The default preset builds these programs: ${programs}\nexpected: ${expected}")
endif()
message(STATUS "The default preset builds the program alone, without tests or benchmarks.")
