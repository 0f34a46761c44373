# Runs the probe whose cases break the dialog rules on purpose: every faulty case is reported
# FAILED under its own name, and the sound cases beside them pass.
#   cmake -DPROBE=... -P HookChecks.cmake
execute_process(COMMAND "${PROBE}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
                TIMEOUT 60)
set(bad "")
if(rc EQUAL 0)
  string(APPEND bad " the run passed;")
endif()
foreach(name DialogWithoutScript ScriptThatNeverRuns DialogOfAnotherTemplate)
  if(NOT out MATCHES "\n\\[  FAILED  \\] Probe\\.${name} \\(")
    string(APPEND bad " Probe.${name} did not fail;")
  endif()
endforeach()
foreach(name ScriptedDialog NoDialog)
  if(NOT out MATCHES "\n\\[       OK \\] Probe\\.${name} \\(")
    string(APPEND bad " Probe.${name} did not pass;")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "${bad}\n${out}")
endif()
