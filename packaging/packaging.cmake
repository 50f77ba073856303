# Installation, manual pages and the Debian package.
#
#   make install PREFIX=DIR     cmake --install build --prefix DIR (DESTDIR honoured)
#   make package                cpack's DEB generator: build/velderan_<version>_<arch>.deb
#
# Every program goes to bin/ with its manual page in share/man/man1/, and the
# README, docs/ and the example battle to share/doc/velderan/. The companion
# programs' pages are made at build time from their --help and --version by
# help2man; velderan takes no options, so its page is written by hand
# (velderan.1.in). Without help2man (or with -DVELDERAN_HELP2MAN=OFF) the
# companion pages are left out and the package refuses to build.
include(GNUInstallDirs)

# The programs of this build: velderan, and each companion program that
# tools/tools.cmake defined on this machine.
set(VELDERAN_PROGRAMS velderan)
set(VELDERAN_COMPANION_PROGRAMS)
foreach(program IN ITEMS velderan-settings velderan-asm velderan-tournament velderan-hill velderan-mars)
  if(TARGET ${program})
    list(APPEND VELDERAN_PROGRAMS ${program})
    list(APPEND VELDERAN_COMPANION_PROGRAMS ${program})
  endif()
endforeach()

# One line for the NAME section of each companion program's page.
set(VELDERAN_SUMMARY_velderan-settings "write the battle input file Settings.bin for velderan")
set(VELDERAN_SUMMARY_velderan-asm "assemble Redcode sources into load files for velderan")
set(VELDERAN_SUMMARY_velderan-tournament "run Core War tournaments of Redcode warriors")
set(VELDERAN_SUMMARY_velderan-hill "keep a king of the hill of Redcode warriors in an SQLite database")
set(VELDERAN_SUMMARY_velderan-mars "run Core War battles with the field's standard command line and results")

set(VELDERAN_MAN_DIR ${PROJECT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${VELDERAN_MAN_DIR})

# velderan's own page, with the project's version and the companion programs
# filled in.
set(VELDERAN_SEE_ALSO)
foreach(program IN LISTS VELDERAN_COMPANION_PROGRAMS)
  string(REPLACE "-" "\\-" escaped ${program})
  list(APPEND VELDERAN_SEE_ALSO ".BR ${escaped} (1)")
endforeach()
list(JOIN VELDERAN_SEE_ALSO ",\n" VELDERAN_SEE_ALSO)
configure_file(${CMAKE_CURRENT_LIST_DIR}/velderan.1.in ${VELDERAN_MAN_DIR}/velderan.1 @ONLY)
add_custom_command(OUTPUT ${VELDERAN_MAN_DIR}/velderan.1.gz
  COMMAND gzip -9nf -k ${VELDERAN_MAN_DIR}/velderan.1
  DEPENDS ${VELDERAN_MAN_DIR}/velderan.1
  VERBATIM)
set(VELDERAN_MAN_PAGES ${VELDERAN_MAN_DIR}/velderan.1.gz)

find_program(VELDERAN_HELP2MAN help2man)
if(VELDERAN_HELP2MAN)
  set(VELDERAN_COMPANION_MAN_PAGES ON)
  foreach(program IN LISTS VELDERAN_COMPANION_PROGRAMS)
    set(summary "${VELDERAN_SUMMARY_${program}}")
    if(NOT summary)
      set(summary "companion program of velderan")
    endif()
    add_custom_command(OUTPUT ${VELDERAN_MAN_DIR}/${program}.1.gz
      COMMAND ${VELDERAN_HELP2MAN} --no-info --section=1 "--name=${summary}"
              --include=${CMAKE_CURRENT_LIST_DIR}/see-also.h2m
              --output=${VELDERAN_MAN_DIR}/${program}.1 $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${VELDERAN_MAN_DIR}/${program}.1
      DEPENDS ${program} ${CMAKE_CURRENT_LIST_DIR}/see-also.h2m
      COMMENT "Manual page of ${program}"
      VERBATIM)
    list(APPEND VELDERAN_MAN_PAGES ${VELDERAN_MAN_DIR}/${program}.1.gz)
  endforeach()
else()
  set(VELDERAN_COMPANION_MAN_PAGES OFF)
  message(STATUS "help2man not found (apt-get install help2man): the companion programs' manual pages are skipped")
endif()
add_custom_target(velderan-man-pages ALL DEPENDS ${VELDERAN_MAN_PAGES})

install(TARGETS ${VELDERAN_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VELDERAN_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The documents the README links to, with the report's picture.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR}
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
# The example battle as committed: its Settings.bin and load files, not the
# Results.bin that a run leaves beside them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/duel DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  FILES_MATCHING PATTERN "Settings.bin" PATTERN "*.load")

# The Debian package. Its dependencies are computed by dpkg-shlibdeps from
# the installed programs.
set(VELDERAN_PACKAGE_MAINTAINER "Velderan team <velderan@example.org>" CACHE STRING
  "Maintainer line of the Debian package, \"Name <address>\".")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velderan)
set(CPACK_PACKAGE_VENDOR "Velderan team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console batch simulator for Core War")
# The long description; cpack puts the summary line above it.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Velderan runs battles of Redcode warriors (ICWS'94-style, with p-space) from\n"
  "a binary battle input file, scores them and records per warrior what its\n"
  "code did to the core. Companion programs write the battle input file and\n"
  "assemble Redcode sources into the load files the simulator reads.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELDERAN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/examples/[^/]*/Results\\\\.bin$")
# Checked by cpack before it packs: a package without every manual page is refused.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/VelderanCPackChecks.cmake)
if(VELDERAN_COMPANION_MAN_PAGES)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "")
else()
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
    "message(FATAL_ERROR \"The package needs help2man for its manual pages: apt-get install help2man, then build again.\")\n")
endif()
include(CPack)
