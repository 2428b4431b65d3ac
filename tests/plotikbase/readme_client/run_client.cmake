# Registers the built library in a registry file of its own, runs an example
# client and compares what it prints with what the README says it prints.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{PLOTIK_REGISTRY} ${WORK}/registry.reg)
execute_process(COMMAND ${PLOTIKBASE_DIR}/plotik-regsvr ${PLOTIKBASE_DIR}/libPlotikBase.so
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "registration failed: ${error}")
endif()
execute_process(COMMAND ${CLIENT} RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE error)
file(READ ${EXPECTED} expected)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CLIENT} ended with ${result}:\n${printed}${error}")
endif()
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "${CLIENT} printed\n${printed}\ninstead of\n${expected}")
endif()
