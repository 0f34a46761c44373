# cmake -DPROGRAM=<executable> -P NoGraphicalLibraries.cmake: fails when ldd lists Qt Widgets,
# Qt Gui or Qt DBus among the libraries the program loads. It fails as well when ldd lists no
# Qt Core, so that a program ldd cannot read does not pass unseen.
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE libraries ERROR_VARIABLE error
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed (${status}): ${error}")
endif()
if(NOT libraries MATCHES "libQt[0-9]*Core")
  message(FATAL_ERROR "ldd lists no Qt Core library for ${PROGRAM}:\n${libraries}")
endif()
string(REGEX MATCHALL "libQt[0-9]*(Widgets|Gui|DBus)[^ \t\n]*" graphical "${libraries}")
if(graphical)
  list(REMOVE_DUPLICATES graphical)
  message(FATAL_ERROR "${PROGRAM} loads ${graphical}")
endif()
message(STATUS "${PROGRAM} loads no graphical Qt library")
