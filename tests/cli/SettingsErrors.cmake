# An asset folder whose settings files each have one bad field: the game still runs the demo, and every
# problem names the file as it sits in the asset folder and the field.
# ASSETS is the built asset folder, WORK a scratch folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/assets/settings)
file(GLOB entries LIST_DIRECTORIES true ${ASSETS}/*)
foreach(entry ${entries})
  get_filename_component(name ${entry} NAME)
  if(NOT name STREQUAL "settings")
    file(CREATE_LINK ${entry} ${WORK}/assets/${name} SYMBOLIC)
  endif()
endforeach()
file(READ ${ASSETS}/settings/project.json project)
string(JSON project SET "${project}" fixedDeltaTime "\"fast\"")
file(WRITE ${WORK}/assets/settings/project.json "${project}")
file(WRITE ${WORK}/assets/settings/physics.json "{\"gravity\": [0, -9.81], \"velocityIterations\": 1e400}")
file(WRITE ${WORK}/assets/settings/build.json "{\"scenes\": [\"Home\", 7]}")

execute_process(COMMAND ${KELO} --headless --assets ${WORK}/assets --scene Level01 --frames 30 --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
foreach(line
    "settings/project.json: field 'fixedDeltaTime' must be a number"
    "settings/physics.json: not valid JSON: number overflow"
    "settings/build.json: field 'scenes' item 2 must be a name")
  string(FIND "${out}${err}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the output does not say '${line}':\n${out}\n${err}")
  endif()
endforeach()
# Named relative to the asset folder, never by the scratch path.
if("${out}${err}" MATCHES "${WORK}/assets/settings")
  message(FATAL_ERROR "a message names the full path:\n${out}\n${err}")
endif()
