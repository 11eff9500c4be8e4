# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE).
#
# CPack's DEB generator takes the libraries for Depends from dpkg-shlibdeps, and when that
# tool is missing it writes a Depends line without them and carries on. A package that
# installs without Qt is worse than none, so the build stops here.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  find_program(TALVOR_CPACK_SHLIBDEPS dpkg-shlibdeps)
  if(NOT TALVOR_CPACK_SHLIBDEPS)
    message(FATAL_ERROR
      "dpkg-shlibdeps is missing, so the package's Depends cannot name the libraries the "
      "program links to. Install dpkg-dev (tools/install-deps.sh test does) and run cpack again.")
  endif()
endif()
