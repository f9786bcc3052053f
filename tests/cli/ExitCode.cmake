# Runs KELO with ARGS and checks the exit code (EXPECT) and, optionally, that the output matches MATCH
# and does not match NOMATCH.
execute_process(COMMAND ${KELO} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL EXPECT)
  message(FATAL_ERROR "expected exit code ${EXPECT}, got ${rc}\n${out}\n${err}")
endif()
if(DEFINED MATCH AND NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "output does not mention ${MATCH}:\n${out}\n${err}")
endif()
if(DEFINED NOMATCH AND "${out}${err}" MATCHES "${NOMATCH}")
  message(FATAL_ERROR "output mentions ${NOMATCH}:\n${out}\n${err}")
endif()
