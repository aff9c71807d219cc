# The Debian package: `cpack` in a configured build folder makes it from the
# install rules (scripts/package.sh builds one for /usr).

set(WADEWAY_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/wadeway)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${WADEWAY_DOC_DIR} RENAME copyright)
# Debian keeps changelogs compressed; -n leaves out the time stamp, so the
# file is the same at every build.
find_program(GZIP gzip)
if(GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/CHANGELOG ${CMAKE_BINARY_DIR}/changelog
                     COMMAND ${GZIP} -9nf ${CMAKE_BINARY_DIR}/changelog
                     DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${WADEWAY_DOC_DIR})
else()
  install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG DESTINATION ${WADEWAY_DOC_DIR} RENAME changelog)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wadeway)
set(CPACK_PACKAGE_VENDOR Quillmere)
set(CPACK_PACKAGE_CONTACT "Quillmere <support@wadeway.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classroom quiz game for two teams, and its question-file writer")
set(CPACK_PACKAGE_DESCRIPTION
    "Wadeway is a quiz game for two teams that a quizmaster runs on one PC while\n"
    "the class plays on the projected board of 23 round stones. Quizscribe\n"
    "writes the question files the game plays from.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Dependencies come from the built binaries (dpkg-shlibdeps): the Qt libraries
# they link bring the screen and sound plugins with them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces that stand in for the windows' fonts (Arial, the splash's
# decorative face), so that texts keep the sizes they were laid out for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-urw-base35, fonts-dejavu-core")
include(CPack)
