# Runs the game headless with scripted input and checks that the log holds the given lines in this
# order.
#   KELO, DATA, REPLAY, FRAMES: how to run it (DATA is emptied first: a fresh player)
#   SCENE: the scene to start on (optional; the first of the build list otherwise)
#   LINES: the lines, separated by |
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
set(start)
if(DEFINED SCENE)
  set(start --scene ${SCENE})
endif()
execute_process(COMMAND ${KELO} --headless ${start} --window 320x180 --input ${REPLAY} --frames ${FRAMES} --seed 1
                        --data-dir ${DATA} --log ${DATA}/run.log
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
file(READ ${DATA}/run.log log)
set(rest "${log}")
string(REPLACE "|" ";" lines "${LINES}")
foreach(line IN LISTS lines)
  string(FIND "${rest}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log lacks '${line}' (after the lines before it)\n${log}")
  endif()
  string(LENGTH "${line}" n)
  math(EXPR at "${at} + ${n}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
