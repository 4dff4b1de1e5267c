# Runs the command after "--" and fails, saying why, unless it ends well within
# LIMIT seconds: a build step that runs the game or the generator stops the
# build when it goes wrong instead of hanging it.
#   cmake -DWHAT=<what the step makes> -DLIMIT=<seconds> -P bounded_run.cmake -- <command> [<argument>...]
set(command)
set(seen_dashes 0)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(seen_dashes)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(seen_dashes 1)
  endif()
endforeach()
list(LENGTH command words)
if(words EQUAL 0 OR NOT DEFINED LIMIT OR NOT DEFINED WHAT)
  message(FATAL_ERROR "usage: cmake -DWHAT=<what> -DLIMIT=<seconds> -P bounded_run.cmake -- <command>...")
endif()

execute_process(COMMAND ${command} TIMEOUT ${LIMIT} RESULT_VARIABLE result)
if(result MATCHES "timeout")
  list(GET command 0 program)
  message(FATAL_ERROR "${WHAT}: ${program} was still running after ${LIMIT} s and was stopped")
elseif(NOT result STREQUAL "0")
  message(FATAL_ERROR "${WHAT}: the command failed (${result})")
endif()
