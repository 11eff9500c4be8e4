# SPDX-License-Identifier: MIT
# What `cmake --install` puts down (and so what the Debian package holds), below the
# prefix: the program, its desktop entry and AppStream metadata named after the
# application id, its icons at every hicolor size, its manual page, and its copyright,
# changelog and README (which the manual page points to) in the package's documentation
# directory.
#
# Configure-time knobs:
#   TALVOR_HOMEPAGE   a home page for the metadata, the package and the copyright file;
#                     the screenshots are expected below it, at docs/splash.png and
#                     docs/launch.png, as in the repository. Empty (the default): there is
#                     none, and nothing names an address that would not answer.

set(TALVOR_HOMEPAGE "" CACHE STRING "Home page of the program (none when empty)")
# Build folders configured before kept the old default, a domain that does not exist.
if(TALVOR_HOMEPAGE STREQUAL "https://talvor-launch.org")
  set(TALVOR_HOMEPAGE "" CACHE STRING "Home page of the program (none when empty)" FORCE)
endif()
set(TALVOR_PACKAGE_MAINTAINER "Talvor Launch maintainers <maintainers@talvor-launch.invalid>"
    CACHE STRING "Maintainer of the Debian package and author of its changelog (\"Name <address>\")")

set(talvor_docdir "${CMAKE_INSTALL_DATADIR}/doc/talvor-launch")
set(talvor_gen "${CMAKE_BINARY_DIR}/install")

configure_file(assets/app.desktop.in "${talvor_gen}/${TALVOR_APP_ID}.desktop" @ONLY)
# The home page and the screenshots below it go into the metadata only where there is one;
# the copyright file names it as the source.
set(TALVOR_METAINFO_HOMEPAGE "")
set(TALVOR_COPYRIGHT_SOURCE "")
if(TALVOR_HOMEPAGE)
  configure_file(assets/app.metainfo.homepage.xml.in "${talvor_gen}/metainfo.homepage.xml" @ONLY)
  file(READ "${talvor_gen}/metainfo.homepage.xml" TALVOR_METAINFO_HOMEPAGE)
  set(TALVOR_COPYRIGHT_SOURCE "\nSource: ${TALVOR_HOMEPAGE}")
endif()
configure_file(assets/app.metainfo.xml.in "${talvor_gen}/${TALVOR_APP_ID}.metainfo.xml" @ONLY)
configure_file(packaging/copyright.in "${talvor_gen}/copyright" @ONLY)
configure_file(packaging/changelog.in "${talvor_gen}/changelog" @ONLY)

# Debian compresses manual pages, changelogs and documents over 4 kB with gzip at its highest level and
# without a name or time stamp, so that the same sources give the same bytes.
find_program(TALVOR_GZIP gzip REQUIRED)
set(talvor_compressed)
foreach(pair "docs/talvor-launch.1|talvor-launch.1.gz" "${talvor_gen}/changelog|changelog.gz" "README.md|README.md.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  cmake_path(ABSOLUTE_PATH from BASE_DIRECTORY "${CMAKE_SOURCE_DIR}")
  add_custom_command(
    OUTPUT "${talvor_gen}/${to}"
    COMMAND sh -c "\"$1\" -9n <\"$2\" >\"$3\"" sh "${TALVOR_GZIP}" "${from}" "${talvor_gen}/${to}"
    DEPENDS "${from}"
    COMMENT "Compressing ${to}"
    VERBATIM)
  list(APPEND talvor_compressed "${talvor_gen}/${to}")
endforeach()
add_custom_target(talvor_compressed_docs ALL DEPENDS ${talvor_compressed})

install(TARGETS talvor-launch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripping install (`cmake --install --strip`, and CPack's) also drops the compiler's
# .comment and the .note section, as Debian's own packaging does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/talvor-launch\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES "${talvor_gen}/${TALVOR_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${talvor_gen}/${TALVOR_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# assets/hicolor holds the pictures under the name of their source (app.txt); they are
# installed under the application id.
foreach(size 16 32 48 64 128 256)
  install(FILES assets/hicolor/${size}/app.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TALVOR_APP_ID}.png)
endforeach()
install(FILES "${talvor_gen}/talvor-launch.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${talvor_gen}/copyright" "${talvor_gen}/changelog.gz" "${talvor_gen}/README.md.gz"
        DESTINATION ${talvor_docdir})
