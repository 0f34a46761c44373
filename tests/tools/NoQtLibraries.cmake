# cmake -DPROGRAM=<executable> -P NoQtLibraries.cmake: fails when ldd lists any Qt library among
# the libraries the program loads. It fails as well when ldd lists no C library, so that a
# program ldd cannot read does not pass unseen.
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE libraries ERROR_VARIABLE error
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed (${status}): ${error}")
endif()
if(NOT libraries MATCHES "libc\\.so")
  message(FATAL_ERROR "ldd lists no C library for ${PROGRAM}:\n${libraries}")
endif()
string(REGEX MATCHALL "libQt[0-9]*[A-Za-z]*[^ \t\n]*" qt "${libraries}")
if(qt)
  list(REMOVE_DUPLICATES qt)
  message(FATAL_ERROR "${PROGRAM} loads ${qt}")
endif()
message(STATUS "${PROGRAM} loads no Qt library")
