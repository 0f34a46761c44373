# The configure-time layer check (cmake/Layers.cmake) on a planted tree: a build that follows
# the table configures, and each kind of departure fails it with a message that names it.
#   cmake -DSOURCE_DIR=<tree> -DBINARY_DIR=<scratch> -P LayersCheck.cmake
set(table [=[
# folder | uses | Qt modules
low      |      | Core
mid      | low  |
high     | mid  |
prog     | high | Core Widgets
]=])
# Each case: a name, then folder=links (a space between folders, "," between links; "@x" puts
# folder x in the target's include root; "!n": the page's Target column names n for the
# folder, not its target), then the message the configure must fail with
# ("" when it must pass).
set(cases
  "a build that follows the table|mid=low high=mid prog=high,Qt6::Widgets|"
  "what a use uses may be linked|mid=low high=mid,low prog=high|"
  "a link the row does not name|mid=low,high high=mid prog=high|mid: mid_lib links high_lib of high, which mid does not use"
  "an include root of a layer not used|mid=low high=mid,@prog prog=high|high: high_lib includes prog of prog, which high does not use"
  "a Qt module the row does not name|mid=low,Qt6::Core high=mid prog=high|mid: mid_lib links Qt6::Core, and the row names no Qt Core"
  "a use no target reaches|mid= high=mid prog=high|mid uses low, but no target of mid links or includes it"
  "a page row that names another target|mid=low,!mid_library high=mid prog=high|the row of mid/ does not name its target mid_lib"
)
set(failed 0)
foreach(case IN LISTS cases)
  string(REGEX MATCH "^([^|]*)\\|([^|]*)\\|(.*)$" _ "${case}")
  set(name "${CMAKE_MATCH_1}")
  set(spec "${CMAKE_MATCH_2}")
  set(expected "${CMAKE_MATCH_3}")
  set(tree "${BINARY_DIR}/tree")
  file(REMOVE_RECURSE "${tree}" "${BINARY_DIR}/build")
  file(COPY "${SOURCE_DIR}/tests/tools/layers-cmake/CMakeLists.txt" DESTINATION "${tree}")
  file(WRITE "${tree}/layers.txt" "${table}")
  set(page "| Folder | Target | Uses |\n|---|---|---|\n")
  foreach(folder low mid high prog)
    set(links "")
    set(roots ${folder})
    string(REGEX MATCH "(^| )${folder}=([^ ]*)" _ "${spec}")
    string(REPLACE "," ";" items "${CMAKE_MATCH_2}")
    set(named ${folder}_lib)
    foreach(item IN LISTS items)
      if(item MATCHES "^!(.*)$")
        set(named ${CMAKE_MATCH_1})
      elseif(item MATCHES "^@(.*)$")
        list(APPEND roots ${CMAKE_MATCH_1})
      elseif(item MATCHES "^Qt6::")
        list(APPEND links ${item})
      elseif(NOT item STREQUAL "")
        list(APPEND links ${item}_lib)
      endif()
    endforeach()
    file(WRITE "${tree}/${folder}/CMakeLists.txt"
         "add_library(${folder}_lib INTERFACE)\n"
         "tessarin_include_root(${folder}_lib ${roots})\n"
         "target_link_libraries(${folder}_lib INTERFACE ${links})\n")
    string(APPEND page "| `${folder}/` | `${named}` | |\n")
  endforeach()
  file(WRITE "${tree}/PAGE.md" "${page}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${tree}" -B "${BINARY_DIR}/build"
                          -DTESSARIN_CMAKE=${SOURCE_DIR}/cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\n]+" " " said "${err}")
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      message(SEND_ERROR "${name}: the configure failed:\n${err}")
      set(failed 1)
    endif()
  elseif(rc EQUAL 0)
    message(SEND_ERROR "${name}: the configure passed; it should fail with: ${expected}")
    set(failed 1)
  else()
    string(FIND "${said}" "${expected}" at)
    if(at LESS 0)
      message(SEND_ERROR "${name}: the configure failed without saying \"${expected}\":\n${err}")
      set(failed 1)
    endif()
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "The layer check missed a case")
endif()
