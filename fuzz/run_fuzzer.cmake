# Runs one fuzz target for SECONDS on a fresh copy of its seeds and fails on any finding.
#   FUZZER the target   WORK a folder for the run (emptied first)   SEEDS seed folders (list)
#   OPTIONS further libFuzzer options (list)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
foreach(seed ${SEEDS})
  file(GLOB files ${seed}/*)
  file(COPY ${files} DESTINATION ${WORK}/corpus)
endforeach()
execute_process(COMMAND ${FUZZER} ${WORK}/corpus -max_total_time=${SECONDS}
  -artifact_prefix=${WORK}/ -print_final_stats=1 ${OPTIONS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(GLOB findings ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  message(FATAL_ERROR "the fuzzer stopped with ${status}; the input that did it: ${findings}")
endif()
