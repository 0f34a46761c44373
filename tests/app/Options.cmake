# Every program answers --help and --version in the usual GNU form and refuses an unknown
# option with a usage error on standard error and exit status 2. The editor also takes Qt's
# own options, which must not count as unknown.
#   cmake -DVERSION=... -DTESSARIN=... -DCATS=... [-DDICT=...] -P Options.cmake
# expect(rc stdout-regex stderr-regex program args...): "" as a regex asks for no output.
# A program still running after 60 s is killed, and its exit status is the reason.
function(expect rc out err)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE got_rc OUTPUT_VARIABLE got_out
                  ERROR_VARIABLE got_err TIMEOUT 60)
  string(REPLACE ";" " " cmd "${ARGN}")
  set(bad "")
  if(NOT got_rc STREQUAL rc)
    string(APPEND bad " exit status ${got_rc}, not ${rc};")
  endif()
  foreach(stream out err)
    if("${${stream}}" STREQUAL "")
      if(NOT "${got_${stream}}" STREQUAL "")
        string(APPEND bad " std${stream} not empty;")
      endif()
    elseif(NOT "${got_${stream}}" MATCHES "${${stream}}")
      string(APPEND bad " std${stream} does not match '${${stream}}';")
    endif()
  endforeach()
  if(bad)
    message(SEND_ERROR "${cmd}:${bad}\n--- stdout\n${got_out}--- stderr\n${got_err}")
  endif()
endfunction()

# --help and --version need no display: none is there while they run.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
string(REPLACE "." "\\." version "${VERSION}")
set(names tessarin tessarin-cats)
set(paths ${TESSARIN} ${CATS})
if(DICT)
  list(APPEND names tessarin-dict)
  list(APPEND paths ${DICT})
endif()
# A usage error needs no display either: it is told before the Qt application is made.
set(hint "Try '[a-z-]+ --help' for more information\\.\n$")
expect(2 "" "^tessarin: Unknown option 'bogus'\\.\n${hint}" ${TESSARIN} --bogus)
expect(2 "" "one file at most, not 2\n${hint}" ${TESSARIN} -style=fusion a.txt b.txt)
foreach(name path IN ZIP_LISTS names paths)
  expect(0 "^Usage: ${name} " "" ${path} --help)
  expect(0 "^Usage: ${name} " "" ${path} -h)
  expect(0 "^${name} ${version}\n$" "" ${path} --version)
endforeach()
# The editor needs a display for anything beyond --help and --version: Qt's offscreen one.
# A private runtime folder, so that Qt has nothing to warn about on standard error.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(runtime "${CMAKE_CURRENT_BINARY_DIR}/options-runtime")
file(MAKE_DIRECTORY "${runtime}")
file(CHMOD "${runtime}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_RUNTIME_DIR} "${runtime}")
set(hint "Try '[a-z-]+ --help' for more information\\.\n$")
expect(2 "" "unknown option '--frobnicate'\n${hint}" ${CATS} --frobnicate list GEN1)
expect(2 "" "unknown option '-x'\n${hint}" ${CATS} -0 -x list GEN1)
expect(2 "" "^Usage: tessarin-cats " ${CATS} -0)
expect(0 "ANIMAL" "" ${CATS} -- list GEN1)
expect(2 "" "^tessarin: Unknown option 'frobnicate'\\.\n${hint}" ${TESSARIN} --frobnicate)
# Qt takes -platform and its value; what is left is judged by the editor alone.
expect(2 "" "Unknown option 'frobnicate'\\.\n${hint}" ${TESSARIN} -platform offscreen --frobnicate)
expect(2 "" "one file at most, not 2\n${hint}" ${TESSARIN} a.txt b.txt)
if(DICT)
  expect(2 "" "^tessarin-dict: Unknown option 'frobnicate'\\.\n${hint}" ${DICT} --frobnicate)
  expect(2 "" "one directory at most, not 2\n${hint}" ${DICT} A B)
endif()
# Options after "--" are operands.
expect(2 "" "one file at most" ${TESSARIN} -- --help --version)
