# The install test installs this build into a temporary prefix with the build's own cmake.
target_compile_definitions(tst_install PRIVATE
  VEMO_BUILD_DIR="${CMAKE_BINARY_DIR}" VEMO_CMAKE_COMMAND="${CMAKE_COMMAND}"
  VEMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(tst_install vemo)
# The set-up script's wait for the package manager's locks, run from the sources.
target_compile_definitions(tst_installdeps PRIVATE VEMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
