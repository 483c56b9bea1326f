# Installable packages (scripts/package.sh): a Debian package of the Linux program, and
# the Windows program as a portable folder in a zip.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${ZELVAR_INSTALL_DOC})

set(CPACK_PACKAGE_NAME zelvar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Keeps World of Tanks clients healthy: finds mods and foreign files, backs them up and removes them")
set(CPACK_PACKAGE_VENDOR "Zelvar developers")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME zelvar-${PROJECT_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zelvar developers <maintainers@zelvar.invalid>")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  # The libraries the programs link come from dpkg-shlibdeps; libcurl is loaded at run
  # time and 7-Zip's library is p7zip's, so those two are named here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, p7zip-full")
endif()
include(CPack)
