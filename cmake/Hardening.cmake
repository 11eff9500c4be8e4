# SPDX-License-Identifier: MIT
# Debian's hardening flags for the optimised builds (Release, RelWithDebInfo, MinSizeRel):
# stack protector, format checks, _FORTIFY_SOURCE, read-only relocations and immediate
# binding, as `dpkg-buildflags` gives them with every hardening feature on. The program is
# a position-independent executable through the compiler's default and Qt's -fPIC.
#
# The optimisation and debugging options (-O2, -g) are left out: the build type sets
# those. _FORTIFY_SOURCE needs optimisation, so Debug builds (and the sanitizer build)
# get none of this. Without dpkg-buildflags (dpkg-dev) the build goes on unhardened and
# says so.
#
#   TALVOR_HARDENING   OFF leaves the flags out altogether

option(TALVOR_HARDENING "Add Debian's hardening flags to optimised builds" ON)

find_program(TALVOR_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TALVOR_HARDENING)
  return()
endif()
if(NOT TALVOR_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found (dpkg-dev): optimised builds are not hardened")
  return()
endif()

# Reads one set of flags from dpkg-buildflags into OUT, as a list, without -O and -g.
function(talvor_debian_flags what out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${TALVOR_DPKG_BUILDFLAGS} --get ${what}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"  # the source tree is mapped to "." in debug info
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${what} failed (${status})")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

talvor_debian_flags(CPPFLAGS talvor_cppflags)
talvor_debian_flags(CXXFLAGS talvor_cxxflags)
talvor_debian_flags(LDFLAGS talvor_ldflags)

set(talvor_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
foreach(flag IN LISTS talvor_cppflags talvor_cxxflags)
  add_compile_options("$<${talvor_optimised}:${flag}>")
endforeach()
foreach(flag IN LISTS talvor_ldflags)
  add_link_options("$<${talvor_optimised}:${flag}>")
endforeach()
list(JOIN talvor_cppflags " " shown_cpp)
list(JOIN talvor_cxxflags " " shown_cxx)
list(JOIN talvor_ldflags " " shown_ld)
message(STATUS "Hardening for optimised builds: ${shown_cpp} ${shown_cxx}; linking: ${shown_ld}")
