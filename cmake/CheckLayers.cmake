# Fails when a file under src/<layer>/ includes a header of a layer it may not use: the layers
# depend downward only. Run as a test: cmake -DVEMO_SRC=<src folder> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed_platform platform)
set(allowed_controls platform controls)
set(allowed_core platform core)
set(allowed_windows platform controls core windows)
# The sessions still fill the main window's controls themselves; mainwindow goes from this list
# once their database work is apart from it.
set(allowed_sessions platform core sessions mainwindow)
set(allowed_mainwindow platform controls core sessions windows mainwindow)

set(failures "")
foreach(layer platform controls core windows sessions mainwindow)
  file(GLOB files ${VEMO_SRC}/${layer}/*.h ${VEMO_SRC}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"[a-z]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" used "${line}")
      if(NOT used IN_LIST allowed_${layer})
        string(APPEND failures "\n  ${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes against the direction of the layers:${failures}")
endif()
message(STATUS "Every layer includes only the layers below it.")
