# Installs the built game into a prefix under WORK, moves the prefix, and runs the moved game: it must
# find its own asset folder (not the build's) and run Level01 without a warning. Then the build's game
# is pointed at the moved folder with --assets.
#   -DBUILD=<build folder> -DSOURCE=<checkout> -DWORK=<scratch folder> -DKELO=<the build's game>
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()
# Moved after installing: nothing may depend on the prefix it was installed to either.
file(RENAME ${WORK}/prefix ${WORK}/moved)
set(game ${WORK}/moved/bin/kelo)
set(assets ${WORK}/moved/share/kelo/assets)
foreach(f ${game} ${assets}/settings/project.json ${assets}/scenes/Level01.json ${assets}/templates
          ${assets}/art/kelo ${assets}/sound ${assets}/music ${assets}/fonts/Comfortaa-Bold.ttf)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "the installed game has no ${f}")
  endif()
endforeach()

# A copy of the prefix is the whole game: no link back into the checkout or the build, and neither
# asset folder of the build machine named inside the binary. (A debug build names its source files
# for assertions and the debugger; that is no dependency, so only the asset folders are looked for.)
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${WORK}/moved/*)
foreach(e ${entries})
  if(IS_SYMLINK ${e})
    file(READ_SYMLINK ${e} target)
    message(FATAL_ERROR "the installed game has a link ${e} -> ${target}")
  endif()
endforeach()
file(STRINGS ${game} texts LENGTH_MINIMUM 8)
foreach(dir ${SOURCE}/assets ${BUILD}/assets)
  string(FIND "${texts}" "${dir}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the installed binary names the build machine's asset folder ${dir}")
  endif()
endforeach()

function(check_run what)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: exit code ${rc}\n${out}\n${err}")
  endif()
  string(FIND "${out}${err}" "[info] Assets: ${assets}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: does not use ${assets}:\n${out}\n${err}")
  endif()
  string(TOLOWER "${out}${err}" text)
  if(text MATCHES "\\[(warning|error)\\][^\n]*" OR text MATCHES "[^\n]*(cannot find|not found|could not)[^\n]*")
    message(FATAL_ERROR "${what}: reported '${CMAKE_MATCH_0}':\n${out}\n${err}")
  endif()
endfunction()

execute_process(COMMAND ${game} --headless --scene Level01 --frames 30 --data-dir ${WORK}/data
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
check_run("the installed game")

execute_process(COMMAND ${KELO} --headless --scene Level01 --frames 30 --data-dir ${WORK}/data-override
  --assets ${assets} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
check_run("the build's game with --assets")

# The binary alone, with no asset folder beside it or --assets, says where it looked.
file(COPY ${game} DESTINATION ${WORK}/lonely)
execute_process(COMMAND ${WORK}/lonely/kelo --headless --frames 1 --data-dir ${WORK}/data-lonely
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "cannot find the game's assets (looked in ${WORK}/lonely/assets or ${WORK}/share/kelo/assets)" at)
if(NOT rc EQUAL 1 OR at EQUAL -1)
  message(FATAL_ERROR "the binary without assets: exit code ${rc}\n${out}\n${err}")
endif()
