# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in the build directory, or the `package` target.
#
# It holds exactly what `cmake --install` puts down (cmake/Install.cmake), under /usr.
#
# Version: the package carries the version the program reports, "1.00", not the file
# version of the project (1.0.0.0, which only goes into the Windows resource). "1.00" is
# what a user sees in the program and in the AppStream release, and dpkg orders it
# correctly against later ones such as 1.01 or 1.10. There is no Debian revision: this is
# the upstream's own package.
#
# The Maintainer field is TALVOR_PACKAGE_MAINTAINER, the Homepage field TALVOR_HOMEPAGE,
# left out where it is empty (both set in cmake/Install.cmake, where the changelog and the
# metadata take them too).

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "talvor-launch")
set(CPACK_PACKAGE_VERSION "${TALVOR_VERSION_TEXT}")
set(CPACK_PACKAGE_VENDOR "Talvor Launch developers")
set(CPACK_PACKAGE_CONTACT "${TALVOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-running animation of a spacecraft launch")
# Kept under 80 columns a line: dpkg shows these lines as they are.
set(CPACK_PACKAGE_DESCRIPTION [=[
A blue splash window waits for its red Launch button. Then the launch
window counts down from ten over a lunar landing site while a dial grows
in its corner, the spacecraft lifts off with flame and clouds and climbs
out through the top edge, and an Exit button ends the program.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Directories the install step creates get the usual modes whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# A RelWithDebInfo build would otherwise ship its debugging information.
set(CPACK_STRIP_FILES ON)

# Debian specifics.
find_program(TALVOR_DPKG dpkg)
if(TALVOR_DPKG)
  execute_process(COMMAND "${TALVOR_DPKG}" --print-architecture
                  OUTPUT_VARIABLE TALVOR_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${TALVOR_DEB_ARCH}")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # talvor-launch_1.00_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALVOR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
if(TALVOR_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TALVOR_HOMEPAGE}")
endif()
# The libraries come from dpkg-shlibdeps (dpkg-dev) on the built program; without it
# CPack would quietly leave them out, so cmake/PackagingChecks.cmake stops the build of
# the package instead. The fonts are not linked: the layout asks for Times New Roman,
# Tahoma and MS Sans Serif, which the program maps onto Liberation Serif and Liberation
# Sans, whose widths match. On a Wayland desktop Qt needs its Wayland platform plugin;
# without it the program still runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake")
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
