# The Debian package: cpack -G DEB in the build folder (scripts/package.sh does it all).
set(CPACK_GENERATOR DEB)
# Installing builds nothing: scripts/package.sh builds lpt_package_contents first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME kelvo-lpt)
set(CPACK_PACKAGE_VENDOR "Kelvo LPT")
set(CPACK_PACKAGE_CONTACT "Kelvo LPT maintainers <${LPT_MAIL_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drive the lines of the parallel port by hand and by scripts")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Kelvo LPT shows the 8 data, 4 control and 5 status lines of a PC's parallel\n"
       "port as lamps. In manual mode it sets and sends data, pulses the control lines,\n"
       "runs a square-wave generator and polls the inputs; in programming mode it\n"
       "writes scripts that run under a 1 ms timer or step by step and are saved\n"
       "as .par files. Without hardware it runs on a simulated port, which the\n"
       "bench lptsim watches and drives; lptrun runs a script without the window.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LPT_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the linker does not show: Qt's SVG image plugin draws the icons, Qt's translations are loaded at
# start, the help viewer is a program of its own, the control socket's client is a Python module, and the FTDI
# backend needs libftdi1.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n, python3, libftdi1-2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xchm, sigrok-cli")

include(CPack)
