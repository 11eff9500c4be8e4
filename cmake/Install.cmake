# SPDX-License-Identifier: MIT
# What `cmake --install` puts down (and so what the Debian package holds), below the
# prefix: the program, its desktop entry and AppStream metadata named after the
# application id, its icons at every hicolor size, its manual page, and its copyright
# and changelog in the package's documentation directory.
#
# Configure-time knobs:
#   TALVOR_HOMEPAGE   the home page the metadata and the package point at; the
#                     screenshots are expected below it, at docs/splash.png and
#                     docs/launch.png, as in the repository

set(TALVOR_HOMEPAGE "https://talvor-launch.org" CACHE STRING "Home page of the program")
set(TALVOR_PACKAGE_MAINTAINER "Talvor Launch maintainers <maintainers@talvor-launch.invalid>"
    CACHE STRING "Maintainer of the Debian package and author of its changelog (\"Name <address>\")")

set(talvor_docdir "${CMAKE_INSTALL_DATADIR}/doc/talvor-launch")
set(talvor_gen "${CMAKE_BINARY_DIR}/install")

configure_file(assets/app.desktop.in "${talvor_gen}/${TALVOR_APP_ID}.desktop" @ONLY)
configure_file(assets/app.metainfo.xml.in "${talvor_gen}/${TALVOR_APP_ID}.metainfo.xml" @ONLY)
configure_file(packaging/copyright.in "${talvor_gen}/copyright" @ONLY)
configure_file(packaging/changelog.in "${talvor_gen}/changelog" @ONLY)

# Debian compresses manual pages and changelogs with gzip at its highest level and
# without a name or time stamp, so that the same sources give the same bytes.
find_program(TALVOR_GZIP gzip REQUIRED)
set(talvor_compressed)
foreach(pair "docs/talvor-launch.1|talvor-launch.1.gz" "${talvor_gen}/changelog|changelog.gz")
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
install(FILES "${talvor_gen}/copyright" "${talvor_gen}/changelog.gz" DESTINATION ${talvor_docdir})
