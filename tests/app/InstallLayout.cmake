# Installs the build into a fresh prefix and checks that the program, its data, the desktop
# entry, the icons, the manual pages, the AppStream metainfo and the licences land where the
# program, the desktop, man and a package expect them; that each manual page renders without
# a warning and the metainfo validates (when man and appstreamcli are there); then asks the
# installed category tool, from a folder without categories and without TESSARIN_DATA, to
# list a category directory that exists only in the installed data folder.
#   cmake -DBUILD_DIR=... -DPREFIX=... [-DDICT=ON] -P InstallLayout.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
  bin/tessarin
  share/applications/tessarin.desktop
  share/icons/hicolor/32x32/apps/tessarin.xpm
  share/icons/hicolor/256x256/apps/tessarin.png
  share/pixmaps/tessarin.xpm
  share/doc/tessarin/copyright
  share/doc/tessarin/changelog.gz
  share/tessarin/categories/WORDNET-LICENSE)
set(programs tessarin tessarin-cats)
if(DICT)
  list(APPEND programs tessarin-dict)
endif()
foreach(program IN LISTS programs)
  list(APPEND expected bin/${program} share/man/man1/${program}.1.gz)
endforeach()
foreach(doc tsreadme tsstart tsgenerl tstheory tsorder)
  list(APPEND expected share/tessarin/help/${doc}.html)
endforeach()
foreach(type GEN1 GEN2 GEN3 BIZ SCI HOME ALL)
  list(APPEND expected share/tessarin/categories/${type}/CATEGORY.NDX
                       share/tessarin/categories/${type}/WORD.NDX)
endforeach()
# The category editor, when it is built, with its own desktop entry.
if(EXISTS "${BUILD_DIR}/app/tessarin-dict")
  list(APPEND expected bin/tessarin-dict share/applications/tessarin-dict.desktop)
endif()
foreach(f IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The large icon is the picture at its size, not a placeholder.
file(READ "${PREFIX}/share/icons/hicolor/256x256/apps/tessarin.png" png LIMIT 24 HEX)
if(NOT png MATCHES "^89504e470d0a1a0a.*0000010000000100$")
  message(FATAL_ERROR "the large icon is no 256 x 256 PNG: ${png}")
endif()
# Every licence file beside the data has its paragraph in the copyright file (its first line
# opens the paragraph's text), and WordNet's holder and licence are named.
file(READ "${PREFIX}/share/doc/tessarin/copyright" copyright)
if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
   OR NOT copyright MATCHES "\nFiles: data/categories/\\*\nCopyright: ([^\n]*\n )*[^\n]*Princeton University"
   OR NOT copyright MATCHES "\nLicense: WordNet\n [^\n]+\n(( [^\n]+| \\.)\n)* WordNet Release 3\\.0\n")
  message(FATAL_ERROR "the copyright file lacks the WordNet licence:\n${copyright}")
endif()
# The program itself is under the MIT licence, whose text is its paragraph.
if(NOT copyright MATCHES "\nFiles: \\*\nCopyright: [^\n]+\nLicense: MIT\n"
   OR NOT copyright MATCHES "\nLicense: MIT\n Permission is hereby granted, free of charge,"
   OR copyright MATCHES "proprietary")
  message(FATAL_ERROR "the copyright file does not give the program's MIT licence:\n${copyright}")
endif()
file(GLOB licences "${PREFIX}/share/tessarin/categories/*LICENSE*")
foreach(licence IN LISTS licences)
  file(STRINGS "${licence}" first LIMIT_COUNT 1)
  string(FIND "${copyright}" "\n ${first}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the copyright file lacks ${licence}:\n${copyright}")
  endif()
endforeach()

find_program(MAN man)
foreach(program IN LISTS programs)
  if(MAN)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env MANWIDTH=80 "${MAN}" --warnings -l
                            "${PREFIX}/share/man/man1/${program}.1.gz"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_VARIABLE warnings TIMEOUT 60)
    if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "" OR NOT page MATCHES "${program}")
      message(FATAL_ERROR "man ${program}.1 (${rc}): ${warnings}")
    endif()
  endif()
endforeach()
# One metainfo file, named by its component id, for the desktop entry installed beside it.
file(GLOB metainfo RELATIVE "${PREFIX}/share/metainfo" "${PREFIX}/share/metainfo/*")
if(NOT metainfo MATCHES "^([a-z0-9.]+)\\.metainfo\\.xml$")
  message(FATAL_ERROR "not one metainfo file: ${metainfo}")
endif()
file(READ "${PREFIX}/share/metainfo/${metainfo}" xml)
if(NOT xml MATCHES "<id>${CMAKE_MATCH_1}</id>"
   OR NOT xml MATCHES "<launchable type=\"desktop-id\">tessarin.desktop</launchable>")
  message(FATAL_ERROR "${metainfo}: id or desktop entry wrong")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net
                          "${PREFIX}/share/metainfo/${metainfo}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate (${rc}): ${out}")
  endif()
endif()

if(EXISTS "${PREFIX}/bin/tessarin-cats")
  file(MAKE_DIRECTORY "${PREFIX}/empty")
  file(COPY "${PREFIX}/share/tessarin/categories/GEN1/"
       DESTINATION "${PREFIX}/share/tessarin/categories/INSTALLED_ONLY")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=TESSARIN_DATA
                          "${PREFIX}/bin/tessarin-cats" list INSTALLED_ONLY
                  WORKING_DIRECTORY "${PREFIX}/empty"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0 OR out STREQUAL "")
    message(FATAL_ERROR "the installed tool did not find its data (${rc}): ${err}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
