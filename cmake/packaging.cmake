# What a distribution needs beside the game: the AppStream metadata, the manual page, the
# copyright file and the Debian package CPack makes of the install (`make deb`). Every file
# takes its version from project(VERSION), as --version and the About screen do.

# The identity software centres know the game by, and where its pages and the pictures of
# `make screenshots` are published.
set(LEXIDICE_APP_ID "io.github.lexidice.lexidice")
set(LEXIDICE_HOMEPAGE "https://lexidice.github.io/" CACHE STRING "The game's home page")
set(LEXIDICE_SCREENSHOT_URL "https://lexidice.github.io/screenshots/${PROJECT_VERSION}"
  CACHE STRING "Where the pictures of `make screenshots` are published")
set(LEXIDICE_MAINTAINER "lexidice developers <lexidice@lexidice.github.io>"
  CACHE STRING "The package's maintainer, name and address")
# The game's own licence, as an SPDX name; dist/copyright.in carries its text (another
# licence needs its text added there). The game's owners have not chosen one, so the package
# grants nothing and says so.
set(LEXIDICE_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's own licence (SPDX)")
if(LEXIDICE_LICENSE STREQUAL "MIT")
  set(LEXIDICE_BINARY_LICENSE "MIT and BSD-3-Clause")
else()
  set(LEXIDICE_BINARY_LICENSE "${LEXIDICE_LICENSE} and MIT and BSD-3-Clause")
endif()
# The release date as a Debian changelog writes it (RFC 5322, with its day of the week).
string(REGEX MATCH "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" release_ymd ${LEXIDICE_RELEASE_DATE})
set(release_y ${CMAKE_MATCH_1})
set(release_m ${CMAKE_MATCH_2})
set(release_d ${CMAKE_MATCH_3})
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR month_index "${release_m} - 1")
list(GET month_names ${month_index} release_month)
# Sakamoto's method: 0 is a Sunday.
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
list(GET month_offsets ${month_index} month_offset)
set(y ${release_y})
if(release_m LESS 3)
  math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${month_offset} + ${release_d}) % 7")
set(day_names Sun Mon Tue Wed Thu Fri Sat)
list(GET day_names ${weekday} release_weekday)
set(LEXIDICE_RELEASE_RFC5322
  "${release_weekday}, ${release_d} ${release_month} ${release_y} 00:00:00 +0000")

set(dist_out ${PROJECT_BINARY_DIR}/dist)
set(LEXIDICE_METAINFO ${dist_out}/${LEXIDICE_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/dist/lexidice.metainfo.xml.in ${LEXIDICE_METAINFO} @ONLY)
set(LEXIDICE_MANPAGE ${dist_out}/lexidice.6)
configure_file(${PROJECT_SOURCE_DIR}/dist/lexidice.6.in ${LEXIDICE_MANPAGE} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/changelog.in ${dist_out}/changelog @ONLY)

# The dictionary is made from the word list, whose licence asks that its notice goes along:
# the word list package's copyright file, as the body of a copyright-format licence paragraph.
get_filename_component(wordlist_real ${LEXIDICE_WORDLIST} REALPATH)
set(wordlist_copyright /usr/share/doc/wamerican/copyright)
if(NOT EXISTS ${wordlist_copyright})
  message(FATAL_ERROR "${wordlist_copyright} not found: install wamerican (scripts/install-deps)")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${wordlist_copyright})
file(STRINGS ${wordlist_copyright} wordlist_lines)
set(LEXIDICE_WORDLIST_COPYRIGHT "")
foreach(line IN LISTS wordlist_lines)
  string(STRIP "${line}" stripped)
  if(stripped STREQUAL "")
    string(APPEND LEXIDICE_WORDLIST_COPYRIGHT " .\n")
  else()
    string(APPEND LEXIDICE_WORDLIST_COPYRIGHT " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" LEXIDICE_WORDLIST_COPYRIGHT "${LEXIDICE_WORDLIST_COPYRIGHT}")
configure_file(${PROJECT_SOURCE_DIR}/dist/copyright.in ${dist_out}/copyright @ONLY)

# Debian keeps manual pages and changelogs compressed, without a time stamp (-n), so that two
# builds give the same bytes.
find_program(LEXIDICE_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${dist_out}/lexidice.6.gz ${dist_out}/changelog.gz
  COMMAND ${LEXIDICE_GZIP} -9nkf ${dist_out}/lexidice.6
  COMMAND ${LEXIDICE_GZIP} -9nkf ${dist_out}/changelog
  DEPENDS ${LEXIDICE_MANPAGE} ${dist_out}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(lexidice_dist_files ALL
  DEPENDS ${dist_out}/lexidice.6.gz ${dist_out}/changelog.gz)

install(FILES ${LEXIDICE_METAINFO} DESTINATION share/metainfo)
install(FILES ${dist_out}/lexidice.6.gz DESTINATION share/man/man6)
install(FILES ${dist_out}/copyright ${dist_out}/changelog.gz DESTINATION share/doc/lexidice)

# `make screenshots`: the pictures the metadata names, taken by the game itself in a virtual
# display, so that they always show the current game.
add_custom_target(screenshots
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dist_out}/screenshots
  COMMAND sh ${PROJECT_SOURCE_DIR}/dist/take-screenshots.sh $<TARGET_FILE:lexidice>
          ${dist_out}/screenshots
  DEPENDS lexidice
  COMMENT "Taking the screenshots into ${dist_out}/screenshots"
  VERBATIM)

# The Debian package: the install under /usr, its Depends computed by dpkg-shlibdeps from the
# binary's libraries. The fonts are files the game opens, not libraries, so they are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexidice)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${LEXIDICE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LEXIDICE_HOMEPAGE}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "word game on a field of letter dice\n\
lexidice is a word-search game on a square field of letter dice. Every die\n\
carries six letters; dictionary words are laid along straight lines in each\n\
of the six face layers. Swipe a die to turn it, tap the dice along a line to\n\
spell a word. Hints, time limits, saved games, records and multiplayer on the\n\
local network.")
include(CPack)

# `make deb-check`: lintian on the package, then the game unpacked from it plays a match.
add_custom_target(deb_check
  COMMAND sh ${PROJECT_SOURCE_DIR}/dist/check-deb.sh ${CPACK_OUTPUT_FILE_PREFIX}
          ${PROJECT_VERSION}
  COMMENT "Checking the Debian package"
  VERBATIM)
