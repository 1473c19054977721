# What `cmake --install` puts in place, and with it what the Debian package
# (cmake/Package.cmake) holds: the two programs, their manual pages, the
# desktop entry, the icons, the software-centre metadata, the shell
# completion, and the README with the documents it links to, licence and
# changelog.
include(GNUInstallDirs)

# Not CMAKE_INSTALL_DOCDIR: that one is named after project(), in capitals.
set(VELMORA_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmora)
set(VELMORA_DATA ${PROJECT_SOURCE_DIR}/data)
set(VELMORA_STAGE ${PROJECT_BINARY_DIR}/data)

# gzip -n leaves out the name and time, so that the same sources give the
# same package.
find_program(VELMORA_GZIP gzip REQUIRED)
set(velmora_compressed)
function(velmora_compress file)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND ${VELMORA_GZIP} -9 -n -k -f ${file}
    DEPENDS ${file}
    VERBATIM)
  set(velmora_compressed ${velmora_compressed} ${file}.gz PARENT_SCOPE)
endfunction()

# The manual pages name the version in their footers, and share the rules
# by which both programs read a file and the section on what the cipher
# protects.
file(READ ${VELMORA_DATA}/reading-rules.man VELMORA_READING_RULES)
string(STRIP "${VELMORA_READING_RULES}" VELMORA_READING_RULES)
file(READ ${VELMORA_DATA}/protection.man VELMORA_PROTECTION)
string(STRIP "${VELMORA_PROTECTION}" VELMORA_PROTECTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELMORA_DATA}/reading-rules.man
  ${VELMORA_DATA}/protection.man)
foreach(page velmora-cli.1 velmora.1)
  configure_file(${VELMORA_DATA}/${page}.in ${VELMORA_STAGE}/${page} @ONLY)
  velmora_compress(${VELMORA_STAGE}/${page})
endforeach()
configure_file(${VELMORA_DATA}/changelog ${VELMORA_STAGE}/changelog COPYONLY)
velmora_compress(${VELMORA_STAGE}/changelog)
add_custom_target(velmora_docs ALL DEPENDS ${velmora_compressed})

# The licence in the form Debian reads: the MIT text as a paragraph of the
# machine-readable copyright file.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE velmora_license)
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" velmora_license "${velmora_license}")
string(REGEX REPLACE "\n+$" "" velmora_license "${velmora_license}")
string(REPLACE "\n\n" "\n.\n" velmora_license "${velmora_license}")
string(REPLACE "\n" "\n " velmora_license " ${velmora_license}")
configure_file(${VELMORA_DATA}/copyright.in ${VELMORA_STAGE}/copyright @ONLY)

install(TARGETS velmora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VELMORA_STAGE}/velmora-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VELMORA_DATA}/velmora-cli.bash
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
  RENAME velmora-cli)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${VELMORA_STAGE}/changelog.gz
  ${VELMORA_STAGE}/copyright
  DESTINATION ${VELMORA_DOC_DIR})
# Beside the README as in the sources, so that its links lead somewhere.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${VELMORA_DOC_DIR}/docs
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

if(VELMORA_BUILD_APP)
  include(${CMAKE_CURRENT_LIST_DIR}/Icons.cmake)
  install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${VELMORA_STAGE}/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${VELMORA_DATA}/velmora.desktop
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${VELMORA_DATA}/org.example.velmora.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
endif()
