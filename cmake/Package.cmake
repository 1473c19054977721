# The Debian package, made by CPack from what cmake/Install.cmake installs:
#   cpack --config BUILD/CPackConfig.cmake -B BUILD/package
# or scripts/package-deb, which also builds first.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velmora maintainers")
set(CPACK_PACKAGE_CONTACT "The Velmora maintainers <maintainers@velmora.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cipher a text with a code into figures, and decode it back")
# Line by line as the control file shows it, which wants lines under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Velmora ciphers a text with a code of your choice into a run of figures"
  "1 to 9, and decodes it back exactly, line breaks and all. The code is any"
  "text you like; the same text and code always give the same figures, and"
  "with another code the figures do not decode."
  ""
  "The package holds a small desktop program (a text field and a code field,"
  "open and save of text files, drag and drop, hiding the code from view)"
  "and the command-line tool velmora-cli for scripts, pipes and large files."
  "A text ciphered by one decodes in the other.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.example.org/")
# The libraries the programs link come from the binaries themselves (with
# the strong cipher, libsodium23, whose copyright file holds its licence); the
# SVG icon is drawn by a Qt plugin that no binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VELMORA_BUILD_APP)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
endif()
# Root owns everything, directories 0755, files 0644, programs 0755.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
