# Runs ORV with ARGS and checks its exit status and both output streams
# (each expected to be the given text followed by one line break, or empty).
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${ORV} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

function(expect_stream name actual expected)
  if(NOT expected STREQUAL "")
    string(APPEND expected "\n")
  endif()
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${name} of orv ${ARGS}:\n[${actual}]\nexpected:\n[${expected}]")
  endif()
endfunction()

expect_stream(stdout "${out}" "${STDOUT}")
expect_stream(stderr "${err}" "${STDERR}")
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "orv ${ARGS} exited with ${status}, expected ${STATUS}")
endif()
