# The install recipe configures with the tests on by default: without GoogleTest the
# configuration still succeeds, says that the tests are left out, and makes no tests.
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DGENERATOR=... -DCXX=... -P WithoutGTest.cmake
file(REMOVE_RECURSE "${BINARY_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BINARY_DIR}" -G "${GENERATOR}"
                        "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release
                        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "configuring without GoogleTest failed (${rc}):\n${out}${err}")
endif()
if(NOT err MATCHES "GoogleTest or Qt Test not found: building without the tests")
  message(FATAL_ERROR "configuring without GoogleTest did not say the tests are left out:\n${err}")
endif()
if(EXISTS "${BINARY_DIR}/tests")
  message(FATAL_ERROR "configuring without GoogleTest made the tests: ${BINARY_DIR}/tests")
endif()
file(REMOVE_RECURSE "${BINARY_DIR}")
