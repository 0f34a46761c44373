# Installs the build into a fresh prefix and checks that the program, its data, the desktop
# entry and the icon land where the program and the desktop look for them; then asks the
# installed category tool, from a folder without categories and without TESSARIN_DATA, to
# list a category directory that exists only in the installed data folder.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallLayout.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
  bin/tessarin
  share/applications/tessarin.desktop
  share/icons/hicolor/32x32/apps/tessarin.xpm
  share/pixmaps/tessarin.xpm)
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

if(EXISTS "${PREFIX}/bin/tessarin-cats")
  file(MAKE_DIRECTORY "${PREFIX}/empty")
  file(COPY "${PREFIX}/share/tessarin/categories/GEN1/"
       DESTINATION "${PREFIX}/share/tessarin/categories/INSTALLED_ONLY")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=TESSARIN_DATA
                          "${PREFIX}/bin/tessarin-cats" list INSTALLED_ONLY
                  WORKING_DIRECTORY "${PREFIX}/empty"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out STREQUAL "")
    message(FATAL_ERROR "the installed tool did not find its data (${rc}): ${err}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
