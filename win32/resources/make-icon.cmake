# Renders the program's SVG icon at the sizes Windows asks for and packs them
# into one .ico file:
#   cmake -DSVG=... -DICO=... -DRSVG=rsvg-convert -DICOTOOL=icotool -DWORK=dir -P make-icon.cmake
set(sizes 16 20 24 32 40 48 64 256)
file(MAKE_DIRECTORY ${WORK})
set(pngs)
foreach(size IN LISTS sizes)
  set(png ${WORK}/icon-${size}.png)
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -o ${png} ${SVG}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${RSVG} could not render ${SVG} at ${size} pixels")
  endif()
  list(APPEND pngs ${png})
endforeach()
# The largest picture is stored as PNG (as Windows Vista and later expect),
# the others as bitmaps, which every version of Windows reads.
list(POP_BACK pngs largest)
execute_process(COMMAND ${ICOTOOL} -c -o ${ICO} ${pngs} -r ${largest} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${ICOTOOL} could not make ${ICO}")
endif()
