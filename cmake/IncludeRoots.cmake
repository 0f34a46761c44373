# Include roots of their own. Sources include headers as "folder/File.h" from the source root,
# but no target has the source root on its include path: each target gets a folder of the build
# tree (include/<target>/) that holds only links to its own source folders, at the same place
# below it as in the source tree. A target sees its own headers and those of the targets it
# links (through their roots), and nothing else, so an include of a layer it does not use fails
# to compile. tools/check-layers.py checks the same rules (cmake/layers.txt) on every file.
#
#   tessarin_include_root(<target> <folder>...)
#
# <folder> is relative to the source root (e.g. platform/core). The root is PUBLIC for a
# library (INTERFACE for a header-only one), so that what links the target sees its headers,
# and PRIVATE for an executable.
function(tessarin_include_root target)
  set(root "${PROJECT_BINARY_DIR}/include/${target}")
  # What the layer check (cmake/Layers.cmake) counts as reached through the root.
  set_property(TARGET ${target} APPEND PROPERTY TESSARIN_INCLUDE_FOLDERS ${ARGN})
  file(REMOVE_RECURSE "${root}")
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${folder}")
      message(FATAL_ERROR "tessarin_include_root(${target}): no folder ${folder}")
    endif()
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
