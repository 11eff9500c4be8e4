# SPDX-License-Identifier: MIT
# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE).
#
# CPack's DEB generator takes the libraries for Depends from dpkg-shlibdeps, and when that
# tool is missing it writes a Depends line without them and carries on. A package that
# installs without Qt is worse than none, so the build stops here. The tool is looked up
# on PATH, as a shell would, and CPack is handed the one found.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  find_program(SHLIBDEPS_EXECUTABLE dpkg-shlibdeps NO_CMAKE_PATH NO_CMAKE_SYSTEM_PATH
               NO_CMAKE_INSTALL_PREFIX NO_PACKAGE_ROOT_PATH NO_CMAKE_ENVIRONMENT_PATH)
  if(NOT SHLIBDEPS_EXECUTABLE)
    message(FATAL_ERROR
      "dpkg-shlibdeps is missing, so the package's Depends cannot name the libraries the "
      "program links to. Install dpkg-dev (tools/install-deps.sh test does) and run cpack again.")
  endif()
endif()
