# Fails unless scripts/run hands the program a --data-dir relative to the caller's folder, not to
# the repository's root it moves to. The script runs in a copy of the repository's layout whose
# install step, cmake and program only report what they were given.
# Run as a test: cmake -DVEMO_SOURCE=<repository> -DVEMO_WORK=<scratch folder> -P CheckRunScript.cmake
cmake_minimum_required(VERSION 3.25)

# Two runs of the suite from one build folder may overlap: each run works in a folder of its own.
string(RANDOM LENGTH 12 run)
set(VEMO_WORK ${VEMO_WORK}/${run})

set(repo ${VEMO_WORK}/repo)
set(caller ${VEMO_WORK}/caller)
set(stubs ${VEMO_WORK}/stubs)
file(REMOVE_RECURSE ${VEMO_WORK})
file(MAKE_DIRECTORY ${caller})
file(COPY ${VEMO_SOURCE}/scripts/run DESTINATION ${repo}/scripts)
set(quiet "#!/bin/sh\nexit 0\n")
file(WRITE ${repo}/scripts/install-deps "${quiet}")
file(WRITE ${stubs}/cmake "${quiet}")
file(WRITE ${repo}/build/default/bin/vemo "#!/bin/sh\nprintf '%s\\n' \"$@\"\n")
file(CHMOD ${repo}/scripts/install-deps ${stubs}/cmake ${repo}/build/default/bin/vemo
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "PATH=${stubs}:$ENV{PATH}"
          ${repo}/scripts/run --data-dir data --data-dir=sub/data --data-dir /abs/data --other rel
  WORKING_DIRECTORY ${caller}
  OUTPUT_VARIABLE given
  RESULT_VARIABLE result)
file(REMOVE_RECURSE ${VEMO_WORK})

string(JOIN "\n" expected --data-dir ${caller}/data --data-dir=${caller}/sub/data --data-dir /abs/data
       --other rel "")
if(NOT result EQUAL 0 OR NOT given STREQUAL expected)
  message(FATAL_ERROR "scripts/run (exit ${result}) gave the program:\n${given}\nexpected:\n${expected}")
endif()
message(STATUS "scripts/run takes a relative --data-dir from the caller's folder.")
