# The Debian package: cpack -G DEB in the build tree gives kelvane_<version>_<arch>.deb with
# its library dependencies worked out by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR "The Kelvane developers")
set(CPACK_PACKAGE_CONTACT "The Kelvane developers <kelvanepro@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "countdown to a shutdown, reboot, log off or stand by, with an SNTP clock check")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvane PRO counts down hours and minutes and then shuts the computer down, reboots it,
logs the user off or puts it to sleep, warning a set number of seconds before with an alert
window, a sound or a spoken sentence. It also asks a time server over SNTP for the time,
shows the clock error and can set the local clock. One instance runs per session; the
command line and a D-Bus interface reach it from scripts.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/kelvanepro/kelvane")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Spoken warnings need the daemon, not only its library; the power actions ask logind.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher, speech-dispatcher-espeak-ng, systemd")
include(CPack)
