# Fails unless scripts/run hands the program a --data-dir relative to the caller's folder, not to
# the repository's root it moves to, and unless it refuses to start, before it installs or builds
# anything, when the program would have no display it can open. The script runs in a copy of the
# repository's layout whose install step, cmake and program only report what they were given, and
# whose xdpyinfo opens the X display ":5" alone.
# Run as a test: cmake -DVEMO_SOURCE=<repository> -DVEMO_WORK=<scratch folder> -P CheckRunScript.cmake
cmake_minimum_required(VERSION 3.25)

# Two runs of the suite from one build folder may overlap: each run works in a folder of its own.
string(RANDOM LENGTH 12 run)
set(VEMO_WORK ${VEMO_WORK}/${run})

set(repo ${VEMO_WORK}/repo)
set(caller ${VEMO_WORK}/caller)
set(stubs ${VEMO_WORK}/stubs)
set(steps ${VEMO_WORK}/steps)
file(REMOVE_RECURSE ${VEMO_WORK})
file(MAKE_DIRECTORY ${caller})
file(COPY ${VEMO_SOURCE}/scripts/run DESTINATION ${repo}/scripts)
# The install step and cmake note that they ran.
file(WRITE ${repo}/scripts/install-deps "#!/bin/sh\necho install-deps >> '${steps}'\n")
file(WRITE ${stubs}/cmake "#!/bin/sh\necho cmake >> '${steps}'\n")
file(WRITE ${repo}/build/default/bin/vemo "#!/bin/sh\nprintf '%s\\n' \"$@\"\n")
file(WRITE ${stubs}/xdpyinfo "#!/bin/sh\n[ \"$1\" = -display ] && [ \"$2\" = :5 ]\n")
file(CHMOD ${repo}/scripts/install-deps ${stubs}/cmake ${stubs}/xdpyinfo ${repo}/build/default/bin/vemo
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(failures "")
# Runs scripts/run with the given environment (NAME=VALUE, or --unset=NAME) and arguments, from the
# caller's folder; sets `result`, `given` (what the program was given), `said` (standard error) and
# `ran` (the steps that ran, one a line).
function(run_script)
  cmake_parse_arguments(PARSE_ARGV 0 RUN "" "" "ENV;ARGS")
  file(REMOVE ${steps})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            --unset=XDG_SESSION_TYPE --unset=WAYLAND_SOCKET "XDG_RUNTIME_DIR=${VEMO_WORK}"
            "PATH=${stubs}:$ENV{PATH}" ${RUN_ENV} ${repo}/scripts/run ${RUN_ARGS}
    WORKING_DIRECTORY ${caller}
    OUTPUT_VARIABLE given
    ERROR_VARIABLE said
    RESULT_VARIABLE result)
  set(ran "")
  if(EXISTS ${steps})
    file(READ ${steps} ran)
  endif()
  foreach(name result given said ran)
    set(${name} "${${name}}" PARENT_SCOPE)
  endforeach()
endfunction()

# A relative --data-dir is the caller's.
run_script(ENV DISPLAY=:5 ARGS --data-dir data --data-dir=sub/data --data-dir /abs/data --other rel)
string(JOIN "\n" expected --data-dir ${caller}/data --data-dir=${caller}/sub/data --data-dir /abs/data
       --other rel "")
if(NOT result EQUAL 0 OR NOT given STREQUAL expected)
  string(APPEND failures "scripts/run (exit ${result}) gave the program:\n${given}\nexpected:\n${expected}\n${said}\n")
endif()

# Without a display it can open, where the program would need one: the program's words, and nothing
# installed, built or started. A case is "environment | arguments | the words' start", the arguments
# and the environment's variables separated by blanks; a variable's value may be a list of
# platforms, written here with "," for the ";" that separates them. "none" stands for the words
# without any display given.
set(none "Vemo needs a display to show its window, and none is given (DISPLAY and WAYLAND_DISPLAY are unset).
Start it in a desktop session")
set(x_unset "Vemo is to show its window on an X display, and DISPLAY is unset.")
set(refused
    "| --data-dir data | none"
    "QT_QPA_PLATFORM=xcb | | none"
    "QT_QPA_PLATFORM=wayland,xcb | | none"
    "QT_QPA_PLATFORM=offscreen | -platform xcb | none"
    "QT_QPA_PLATFORM=offscreen | --platform xcb:option | none"
    "XDG_SESSION_TYPE=wayland | | none"
    "DISPLAY=:7 | | Vemo could not open the display \":7\".\nStart it"
    "| -display :7 | Vemo could not open the display \":7\".\nStart it"
    "WAYLAND_DISPLAY=stale | | Vemo could not open the Wayland display \"stale\".\n${x_unset}\nStart it"
    "XDG_SESSION_TYPE=wayland DISPLAY=:7 | | Vemo could not open the Wayland display \"wayland-0\".\nVemo could not open the display \":7\".\nStart it"
    "WAYLAND_DISPLAY=stale | -platform xcb | ${x_unset}\nStart it")
set(started
    "QT_QPA_PLATFORM=offscreen |"
    "QT_QPA_PLATFORM=xcb,offscreen |"
    "| -platform offscreen"
    "QT_QPA_PLATFORM=xcb | -platform minimal"
    "QT_QPA_PLATFORM=bogus |"
    "| -display :5"
    "XDG_SESSION_TYPE=wayland DISPLAY=:5 |"
    "WAYLAND_DISPLAY=stale DISPLAY=:5 |")
foreach(kind refused started)
  foreach(case IN LISTS ${kind})
    string(REGEX MATCH "^([^|]*)\\|([^|]*)\\|?(.*)$" matched "${case}")
    string(STRIP "${CMAKE_MATCH_1}" environment)
    string(STRIP "${CMAKE_MATCH_2}" arguments)
    string(STRIP "${CMAKE_MATCH_3}" words)
    if(words STREQUAL "none")
      set(words "${none}")
    endif()
    string(REPLACE "\\n" "\n" words "${words}")
    separate_arguments(environment UNIX_COMMAND "${environment}")
    string(REPLACE "," "\\;" environment "${environment}")
    separate_arguments(arguments UNIX_COMMAND "${arguments}")
    run_script(ENV ${environment} ARGS ${arguments})
    if(kind STREQUAL "refused")
      string(FIND "${said}" "${words}" at)
      if(result EQUAL 0 OR NOT ran STREQUAL "" OR NOT given STREQUAL "" OR NOT at EQUAL 0
         OR NOT said MATCHES "xvfb-run.*QT_QPA_PLATFORM=offscreen")
        string(APPEND failures "scripts/run without a display (${case}): exit ${result}, ran:\n${ran}said:\n${said}\n")
      endif()
    elseif(NOT result EQUAL 0 OR NOT ran STREQUAL "install-deps\ncmake\ncmake\n")
      string(APPEND failures "scripts/run with a display or none needed (${case}): exit ${result}, ran:\n${ran}said:\n${said}\n")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${VEMO_WORK})

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "scripts/run takes a relative --data-dir from the caller's folder, and refuses to start without a display it can open.")
