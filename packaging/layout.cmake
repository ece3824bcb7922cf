# Where an installed Kelvo LPT lives. The programs look for their help file and their driver in their own
# folder, so the real executables, help.chm, help_en.chm and libinpout32.so share one private folder and bin/ holds
# relative links to the programs; the whole tree then runs wherever its prefix is moved.
include(GNUInstallDirs)

set(LPT_INSTALL_PRIVATEDIR "lib/kelvo-lpt" CACHE STRING
    "Folder, relative to the prefix, for the programs with their help file and driver library")

# The project's home page for the package and the software centres: the About box's address without its query.
string(REGEX REPLACE "[?#].*" "" LPT_HOMEPAGE "${LPT_SITE_URL}")

# lpt_install_program(<target>): the executable into the private folder, found from bin/ through a link.
function(lpt_install_program target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "\$ORIGIN")
  install(TARGETS ${target} RUNTIME DESTINATION ${LPT_INSTALL_PRIVATEDIR})
  file(RELATIVE_PATH link_target ${CMAKE_INSTALL_FULL_BINDIR}
       ${CMAKE_INSTALL_PREFIX}/${LPT_INSTALL_PRIVATEDIR}/${target})
  set(link ${PROJECT_BINARY_DIR}/install-links/${target})
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/install-links)
  file(CREATE_LINK ${link_target} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
