# The window's icon for desktops and software centres: the SVG itself, and
# PNGs drawn from it at build time for those that want fixed sizes.
set(VELMORA_ICON_SVG ${PROJECT_SOURCE_DIR}/app/velmora.svg)
set(VELMORA_ICON_SIZES 48 64 128 256)
option(VELMORA_PNG_ICONS "Draw the PNG icons from app/velmora.svg (needs rsvg-convert)" ON)

install(FILES ${VELMORA_ICON_SVG}
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)

if(VELMORA_PNG_ICONS)
  find_program(VELMORA_RSVG_CONVERT rsvg-convert)
  if(NOT VELMORA_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert is needed to draw the PNG icons: install librsvg2-bin "
      "(scripts/install-deps does), or configure with -DVELMORA_PNG_ICONS=OFF to install "
      "the SVG icon alone")
  endif()
  set(velmora_pngs)
  foreach(size ${VELMORA_ICON_SIZES})
    set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/velmora.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${VELMORA_RSVG_CONVERT} --width=${size} --height=${size} --format=png
        --output=${png} ${VELMORA_ICON_SVG}
      DEPENDS ${VELMORA_ICON_SVG}
      VERBATIM)
    list(APPEND velmora_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(velmora_icons ALL DEPENDS ${velmora_pngs})
endif()
