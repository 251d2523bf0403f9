# cmake -DTOOL=... -DLIBRARY=... -P expect_difference.cmake: compare_outputs with the same
# library on both sides and a different gain on B must call every session different, each
# with the first differing sample's frame, channel and both values, and exit with 1.
execute_process(
  COMMAND ${TOOL} ${LIBRARY} ${LIBRARY} --only "44.1 kHz" --set-b Gain=0.6
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT result EQUAL 1)
  message(FATAL_ERROR "compare_outputs exited with ${result}, not 1")
endif()
set(sample "[-+0-9.e]+ \\(0x[0-9a-f]+\\)")
string(REGEX MATCHALL "DIFFERENT: first difference at frame [0-9]+, channel [0-9]+: A ${sample}, B ${sample}"
  reports "${output}")
list(LENGTH reports count)
if(count EQUAL 0 OR NOT output MATCHES "\n0 of ${count} sessions identical\n")
  message(FATAL_ERROR "not every session reported its first differing sample")
endif()
