# `cpack -G DEB` makes tessarin_VERSION_ARCH.deb whose dependencies come from the programs'
# shared libraries, and lintian finds neither an error nor a warning in it.
#   cmake -DBUILD_DIR=... -DOUT=... -DVERSION=... -P Package.cmake
# Skipped (ctest sees "SKIPPED:") where the machine lacks dpkg-deb or dpkg-shlibdeps.
find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_DEB OR NOT DPKG_SHLIBDEPS)
  message("SKIPPED: dpkg-deb or dpkg-shlibdeps missing, no package made")
  return()
endif()
get_filename_component(cmake_dir "${CMAKE_COMMAND}" DIRECTORY)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${cmake_dir}/cpack" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 300)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE
                TIMEOUT 60)
set(deb "${OUT}/tessarin_${VERSION}_${arch}.deb")
if(NOT rc EQUAL 0 OR NOT EXISTS "${deb}")
  message(FATAL_ERROR "cpack made no ${deb} (${rc}):\n${out}")
endif()

execute_process(COMMAND "${DPKG_DEB}" -f "${deb}" Depends OUTPUT_VARIABLE depends TIMEOUT 60)
foreach(lib libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins)
  if(NOT depends MATCHES "(^|, )${lib}( |,|\n|$)")
    message(FATAL_ERROR "Depends lacks ${lib}: ${depends}")
  endif()
endforeach()

find_program(LINTIAN lintian)
if(LINTIAN)
  execute_process(COMMAND "${LINTIAN}" "${deb}" RESULT_VARIABLE rc OUTPUT_VARIABLE tags ERROR_VARIABLE err
                  TIMEOUT 300)
  if(NOT rc EQUAL 0 OR tags MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "lintian (${rc}):\n${tags}${err}")
  endif()
endif()
file(REMOVE_RECURSE "${OUT}")
