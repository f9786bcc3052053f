# Content pipeline: renders every committed art and sound source into the build's assets folder
# (KELO_GENERATED_ASSETS_DIR). One custom command per source file, each depending on its source and
# on the tool that renders it, so an incremental build redoes only what changed. No network.
#
#   assets/art/<group>/<name>.svg       -> art/<group>/<name>.png, <name>@2x.png, <name>.sprite.json
#   assets/sound/<group>/<name>.synth   -> sound/<group>/<name>.wav   (our synthesizer)
#   assets/sound/<group>/<name>.say     -> sound/<group>/<name>.wav   (espeak-ng, finished by us)
#   assets/sound/<group>/<name>.score   -> sound/<group>/<name>.wav   (fluidsynth, mono)
#   assets/music/<name>.score           -> music/<name>.wav           (fluidsynth, stereo loop)
#   Comfortaa (fonts-comfortaa)         -> fonts/Comfortaa-*.ttf + fonts/OFL.txt
#   everything                          -> content-manifest.json

find_program(KELO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(KELO_ESPEAK espeak-ng REQUIRED)
find_program(KELO_GZIP gzip REQUIRED)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
find_file(KELO_SOUNDFONT FluidR3_GM.sf2 PATHS /usr/share/sounds/sf2 NO_DEFAULT_PATH REQUIRED)
find_path(KELO_COMFORTAA_DIR Comfortaa-Regular.ttf PATHS /usr/share/fonts/truetype/comfortaa NO_DEFAULT_PATH REQUIRED)
find_file(KELO_COMFORTAA_LICENSE OFL.txt.gz PATHS /usr/share/doc/fonts-comfortaa NO_DEFAULT_PATH REQUIRED)

set(KELO_CONTENT_META_DIR ${CMAKE_BINARY_DIR}/content-meta)
set(gen ${KELO_GENERATED_ASSETS_DIR})

# The tools run at build time: always optimised and never instrumented, so that a sanitizer build
# renders content as fast as a release build and leak reports from system libraries cannot fail it.
function(kelo_content_tool name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${KELO_WARNINGS} -O2 -fno-sanitize=all)
  target_link_options(${name} PRIVATE -fno-sanitize=all)
endfunction()

kelo_content_tool(kelo_spritemeta ${CMAKE_SOURCE_DIR}/tools/art/main.cpp)
kelo_content_tool(kelo_synth
  ${CMAKE_SOURCE_DIR}/tools/synth/main.cpp ${CMAKE_SOURCE_DIR}/tools/synth/Recipe.cpp
  ${CMAKE_SOURCE_DIR}/tools/synth/Synth.cpp ${CMAKE_SOURCE_DIR}/tools/audio/AudioBuffer.cpp)
target_link_libraries(kelo_synth PRIVATE PkgConfig::SNDFILE)
kelo_content_tool(kelo_music
  ${CMAKE_SOURCE_DIR}/tools/music/main.cpp ${CMAKE_SOURCE_DIR}/tools/music/Score.cpp
  ${CMAKE_SOURCE_DIR}/tools/audio/AudioBuffer.cpp)
target_link_libraries(kelo_music PRIVATE PkgConfig::SNDFILE PkgConfig::FLUIDSYNTH)
kelo_content_tool(kelo_manifest ${CMAKE_SOURCE_DIR}/tools/manifest/main.cpp)
target_link_libraries(kelo_manifest PRIVATE nlohmann_json::nlohmann_json)

set(content_outputs)
set(sprite_paths)
set(sound_paths)

# --- Art ---------------------------------------------------------------------------------------
file(GLOB_RECURSE svg_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.svg)
foreach(svg ${svg_sources})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${svg})
  string(REGEX REPLACE "\\.svg$" "" path ${rel})
  get_filename_component(dir ${gen}/${path} DIRECTORY)
  add_custom_command(
    OUTPUT ${gen}/${path}.png ${gen}/${path}@2x.png ${gen}/${path}.sprite.json
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${KELO_RSVG_CONVERT} --zoom=1 --format=png -o ${gen}/${path}.png ${svg}
    COMMAND ${KELO_RSVG_CONVERT} --zoom=2 --format=png -o ${gen}/${path}@2x.png ${svg}
    COMMAND kelo_spritemeta ${svg} ${gen}/${path}.sprite.json
    DEPENDS ${svg} kelo_spritemeta
    COMMENT "Art ${path}"
    VERBATIM)
  list(APPEND content_outputs ${gen}/${path}.png ${gen}/${path}@2x.png ${gen}/${path}.sprite.json)
  list(APPEND sprite_paths ${path})
endforeach()

# --- Sound -------------------------------------------------------------------------------------
function(kelo_sound_output src path)
  get_filename_component(dir ${gen}/${path} DIRECTORY)
  get_filename_component(metadir ${KELO_CONTENT_META_DIR}/${path} DIRECTORY)
  set(wav ${gen}/${path}.wav)
  set(json ${KELO_CONTENT_META_DIR}/${path}.json)
  set(mk COMMAND ${CMAKE_COMMAND} -E make_directory ${dir} ${metadir})
  set(kind sfx)
  if(path MATCHES "^sound/ambience/")
    set(kind ambience) # quieter bed under everything, metered as its own kind
  endif()
  if(src MATCHES "\\.synth$")
    add_custom_command(OUTPUT ${wav} ${json} ${mk}
      COMMAND kelo_synth render ${src} ${wav} ${json} --kind ${kind}
      DEPENDS ${src} kelo_synth COMMENT "Sound ${path}" VERBATIM)
  elseif(src MATCHES "\\.say$")
    add_custom_command(OUTPUT ${wav} ${json} ${mk}
      COMMAND kelo_synth speak ${src} ${wav} ${json} --espeak ${KELO_ESPEAK}
      DEPENDS ${src} kelo_synth COMMENT "Voice ${path}" VERBATIM)
  elseif(path MATCHES "^music/")
    add_custom_command(OUTPUT ${wav} ${json} ${mk}
      COMMAND kelo_music ${src} ${KELO_SOUNDFONT} ${wav} ${json}
      DEPENDS ${src} kelo_music COMMENT "Music ${path}" VERBATIM)
  else()
    add_custom_command(OUTPUT ${wav} ${json} ${mk}
      COMMAND kelo_music ${src} ${KELO_SOUNDFONT} ${wav} ${json} --mono --kind sfx
      DEPENDS ${src} kelo_music COMMENT "Sound ${path}" VERBATIM)
  endif()
  set(content_outputs ${content_outputs} ${wav} ${json} PARENT_SCOPE)
  set(sound_paths ${sound_paths} ${path} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sound_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/sound/*.synth ${CMAKE_SOURCE_DIR}/assets/sound/*.say
  ${CMAKE_SOURCE_DIR}/assets/sound/*.score ${CMAKE_SOURCE_DIR}/assets/music/*.score)
foreach(src ${sound_sources})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${src})
  string(REGEX REPLACE "\\.(synth|say|score)$" "" path ${rel})
  kelo_sound_output(${src} ${path})
endforeach()

# --- Fonts (SIL Open Font License: redistributable with its licence text beside it) -------------
set(font_files)
foreach(weight Regular Bold)
  set(ttf ${gen}/fonts/Comfortaa-${weight}.ttf)
  add_custom_command(OUTPUT ${ttf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy ${KELO_COMFORTAA_DIR}/Comfortaa-${weight}.ttf ${ttf}
    DEPENDS ${KELO_COMFORTAA_DIR}/Comfortaa-${weight}.ttf COMMENT "Font Comfortaa-${weight}" VERBATIM)
  list(APPEND content_outputs ${ttf})
  list(APPEND font_files fonts/Comfortaa-${weight}.ttf)
endforeach()
add_custom_command(OUTPUT ${gen}/fonts/OFL.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/fonts
  COMMAND sh -c "${KELO_GZIP} -dc '${KELO_COMFORTAA_LICENSE}' > '${gen}/fonts/OFL.txt'"
  DEPENDS ${KELO_COMFORTAA_LICENSE} COMMENT "Font licence" VERBATIM)
list(APPEND content_outputs ${gen}/fonts/OFL.txt)

# --- Manifest ----------------------------------------------------------------------------------
# The argument list goes through a response-free command line; a few hundred short paths fit easily.
add_custom_command(OUTPUT ${gen}/content-manifest.json
  COMMAND kelo_manifest ${gen} ${KELO_CONTENT_META_DIR} ${gen}/content-manifest.json
          --sprites ${sprite_paths} --sounds ${sound_paths} --fonts ${font_files}
  DEPENDS ${content_outputs} kelo_manifest
  COMMENT "Content manifest" VERBATIM)

add_custom_target(kelo_content ALL DEPENDS ${gen}/content-manifest.json)
