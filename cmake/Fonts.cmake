# Copies the distribution's fonts (Debian fonts-comfortaa and fonts-dejavu-core) into the build's
# generated assets, where the game loads them as "fonts/<Name>".
set(KELO_FONT_FILES
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(MAKE_DIRECTORY ${KELO_GENERATED_ASSETS_DIR}/fonts)
foreach(font ${KELO_FONT_FILES})
  if(EXISTS ${font})
    configure_file(${font} ${KELO_GENERATED_ASSETS_DIR}/fonts/ COPYONLY)
  else()
    message(WARNING "Font ${font} is missing: install fonts-comfortaa and fonts-dejavu-core (scripts/setup.sh)")
  endif()
endforeach()
