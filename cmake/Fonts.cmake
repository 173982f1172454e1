# The editor's fonts come from Debian's fonts-open-sans; they are copied beside
# the other assets so the program finds them under assets/fonts/opensans/.
set(EV_FONT_SOURCE /usr/share/fonts/truetype/open-sans)
set(EV_FONT_TARGET ${CMAKE_SOURCE_DIR}/assets/fonts/opensans)
foreach(font OpenSans-Regular.ttf OpenSans-Bold.ttf)
  if(EXISTS ${EV_FONT_SOURCE}/${font})
    file(COPY ${EV_FONT_SOURCE}/${font} DESTINATION ${EV_FONT_TARGET})
  else()
    message(WARNING "Font ${font} not found in ${EV_FONT_SOURCE}; the editor falls back to ImGui's default font")
  endif()
endforeach()
