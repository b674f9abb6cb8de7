# What a Linux desktop and Debian expect beside the two programs: manual pages, icons,
# AppStream metadata, the copyright and changelog, and the Debian package built by CPack
# (cpack -G DEB in the build folder; scripts/package makes a release build and runs it).
include(GNUInstallDirs)

set(VOR_PACKAGE_NAME v-or)  # Debian package names allow no underscore.
set(VOR_MAINTAINER "The v_or authors <maintainers@users.noreply.c-seed-7f3aad04.example>"
    CACHE STRING "Maintainer of the Debian package")
set(VOR_HOMEPAGE "https://github.com/v-or/v_or" CACHE STRING "Home page named by the package and its metadata")
set(VOR_SCREENSHOT_URL "https://raw.githubusercontent.com/v-or/v_or/main/packaging/screenshot.png"
    CACHE STRING "Where software centres fetch the screenshot from")
set(VOR_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/${VOR_PACKAGE_NAME})
set(VOR_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${VOR_PACKAGING_OUT})

# Debian wants these compressed to the maximum and without a time stamp, so that the
# same sources give the same bytes.
function(vor_gzip_file source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

# Manual pages: scdoc sources in packaging/man, gzipped roff in the build folder.
find_program(VOR_SCDOC scdoc)
set(VOR_MAN_PAGES v_or.6 v_or-check.1)
if(VOR_SCDOC)
  set(VOR_MAN_OUTPUTS)
  foreach(page ${VOR_MAN_PAGES})
    set(source ${CMAKE_CURRENT_LIST_DIR}/man/${page}.scd)
    set(output ${VOR_PACKAGING_OUT}/${page}.gz)
    add_custom_command(OUTPUT ${output}
      # Not a pipe: scdoc stops at a mistake in the source, and the build must stop too
      # rather than ship the page cut short there.
      COMMAND sh -c "\"$1\" < \"$2\" > \"$3.roff\" && gzip -9 -n -c \"$3.roff\" > \"$3\"" sh ${VOR_SCDOC} ${source} ${output}
      DEPENDS ${source} VERBATIM)
    string(REGEX MATCH "[0-9]+$" section ${page})
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    list(APPEND VOR_MAN_OUTPUTS ${output})
  endforeach()
  add_custom_target(vor_man_pages ALL DEPENDS ${VOR_MAN_OUTPUTS})
else()
  message(WARNING "scdoc not found: the manual pages are not built (scripts/install-deps installs it)")
endif()

# The changelog's newest entry is the release that the metadata announces; its version
# must be the project's, which the package test checks.
set(VOR_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/changelog)
file(STRINGS ${VOR_CHANGELOG} VOR_CHANGELOG_LINES)
list(GET VOR_CHANGELOG_LINES 0 VOR_CHANGELOG_HEAD)
string(REGEX MATCH "\\(([^)]+)\\)" _ "${VOR_CHANGELOG_HEAD}")
set(VOR_CHANGELOG_VERSION "${CMAKE_MATCH_1}")
foreach(line ${VOR_CHANGELOG_LINES})
  if(line MATCHES "^ -- .*  [A-Za-z]+, ([0-9]+) ([A-Za-z]+) ([0-9]+) ")
    set(day ${CMAKE_MATCH_1})
    set(month ${CMAKE_MATCH_2})
    set(year ${CMAKE_MATCH_3})
    break()
  endif()
endforeach()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${month}" month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${day}" day_digits)
if(day_digits EQUAL 1)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(VOR_RELEASE_DATE "${year}-${month}-${day}")
if(NOT VOR_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/changelog starts with ${VOR_CHANGELOG_VERSION}, the project is ${PROJECT_VERSION}: add an entry")
endif()

set(VOR_METAINFO ${VOR_PACKAGING_OUT}/io.github.v_or.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/io.github.v_or.metainfo.xml.in ${VOR_METAINFO} @ONLY)
vor_gzip_file(${VOR_CHANGELOG} ${VOR_PACKAGING_OUT}/changelog.gz)
add_custom_target(vor_package_docs ALL DEPENDS ${VOR_PACKAGING_OUT}/changelog.gz)

install(FILES ${VOR_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${VOR_PACKAGING_OUT}/changelog.gz DESTINATION ${VOR_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${VOR_PACKAGE_NAME})
if(VOR_BUILD_APP)
  foreach(size 48 64 128 256)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}/v_or.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/v_or.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VOR_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VOR_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "The v_or authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for branching stories told in pictures and text")
set(CPACK_PACKAGE_DESCRIPTION
"v_or plays stories told in pictures and Japanese text, page by page, in one
small window: the reader clicks to show the next line, picks one of up to eight
choices where the story branches, and keeps the story in three save slots. A
story is a Shift-JIS or UTF-8 script with its JPEG, bitmap, icon and metafile
pictures, MIDI music and wave sound effects.

v_or-check lists the faults of a story for its author: missing labels,
pictures and sounds, unreachable lines, endless loops.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VOR_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so shlibdeps cannot see them: the window system plugin, the
# SoundFont for the music and the font of the Japanese user interface.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, timgm6mb-soundfont, fonts-ipafont-gothic")
# The toolkit's own texts in the folder chooser and on standard buttons in the reader's
# language; without them they are English, and nothing else changes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
