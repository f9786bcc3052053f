# kelo --headless --scene Startup runs the channel jingle to its end, then asks for build index 1.
# A run shorter than the jingle must not move on.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${KELO} --headless --scene Startup --frames 600 --data-dir ${DATA}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
set(log "${out}${err}")
set(mark "⁞⁞⁞")
set(last -1)
foreach(line "${mark} Pimlo instance init" "${mark} Jingle complete" "${mark} LoadNextScene: build index 1")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing line '${line}':\n${log}")
  endif()
  if(NOT at GREATER last)
    message(FATAL_ERROR "line '${line}' is out of order:\n${log}")
  endif()
  set(last ${at})
endforeach()
string(REGEX MATCHALL "LoadNextScene: build index" loads "${log}")
list(LENGTH loads n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "the next scene was requested ${n} times:\n${log}")
endif()
if("${log}" MATCHES "\\[(warning|error)\\]")
  message(FATAL_ERROR "the start-up logged a warning or an error:\n${log}")
endif()

# Two seconds: the jingle (4 s after a 0.1 s delay) is still playing.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${KELO} --headless --scene Startup --frames 120 --data-dir ${DATA}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
if("${out}${err}" MATCHES "LoadNextScene|Jingle complete")
  message(FATAL_ERROR "the jingle ended early:\n${out}\n${err}")
endif()

# Space released on the third frame (inside the first 0.1 s): the next scene at once, one request,
# and a second release later changes nothing.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(WRITE ${DATA}/skip.json [=[{"events":[{"frame":2,"key":"Space","down":true},{"frame":3,"key":"Space","down":false},
{"frame":20,"key":"Space","down":true},{"frame":21,"key":"Space","down":false}]}]=])
execute_process(COMMAND ${KELO} --headless --scene Startup --frames 60 --data-dir ${DATA} --input ${DATA}/skip.json
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
string(REGEX MATCHALL "LoadNextScene: build index 1" loads "${out}${err}")
list(LENGTH loads n)
if(NOT n EQUAL 1 OR "${out}${err}" MATCHES "Jingle complete")
  message(FATAL_ERROR "a skip should request build index 1 once, before the jingle ends:\n${out}\n${err}")
endif()
