# Installable packages (scripts/package.sh): a Debian package of the Linux program, and
# the Windows program as a portable folder in a zip.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${ZELVAR_INSTALL_DOC})

set(CPACK_PACKAGE_NAME zelvar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "finds, backs up and removes World of Tanks mods and foreign files")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelvar finds an installed World of Tanks client (on Linux inside a Wine,
Lutris or Steam/Proton prefix), scans it for mods and other files that are not
part of the game, shows them as a tree of nine categories with counts and
sizes, backs the chosen ones up into a tested ZIP archive, deletes them,
repairs paths.xml and restores a backup in one step. It has a Qt window and
a scriptable console mode, in Russian and English.")
set(CPACK_PACKAGE_VENDOR "Zelvar developers")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME zelvar-${PROJECT_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${ZELVAR_INSTALL_DOC} RENAME LICENSE.txt)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zelvar developers <maintainers@zelvar.invalid>")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # Opening folders and addresses goes through xdg-open; the game's launchers run in Wine;
  # Qt's own buttons and dialogs speak Russian with its translations.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, wine, qt6-translations-l10n")
  # The libraries the programs link come from dpkg-shlibdeps; libcurl is loaded at run
  # time and 7-Zip's library is p7zip's, so those two are named here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, p7zip-full")
endif()
if(NOT WIN32)
  # Debian's own documents: the licence statement and a changelog in its format.
  install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright DESTINATION ${ZELVAR_INSTALL_DOC})
  string(TIMESTAMP _zelvar_release_date "%a, %d %b %Y 00:00:00 +0000" UTC)
  file(WRITE ${PROJECT_BINARY_DIR}/debian/changelog
       "zelvar (${PROJECT_VERSION}) unstable; urgency=medium\n\n  * The changes of this version: CHANGELOG.md in the sources.\n\n"
       " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${_zelvar_release_date}\n")
  execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/debian/changelog)
  install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${ZELVAR_INSTALL_DOC})
endif()
include(CPack)
