# The Debian package: `cpack -G DEB` in the build folder (or the `package`
# target) makes quillo-sync_<version>_<arch>.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillo-sync)
set(CPACK_PACKAGE_VENDOR Brellco)
set(CPACK_PACKAGE_CONTACT "Brellco <support@quillo.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-way sync of a desktop ledger book and a handheld ledger")
# The long description as dpkg shows it: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [=[
Quillo Sync keeps the two ledgers of one household in step, in both
directions: the desktop ledger book and the handheld ledger on the device.
It reconciles accounts, income and expense categories and transactions on
both sides.

The package holds the sync program with its menu entry, the command-line
programs quillo-book and quillo-handheld, and the device library for a
device whose storage is a folder.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quillo.example)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps; the rest are
# loaded at run time and so named here: Qt's X11 platform plugin and a font
# that draws Chinese text.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-arphic-uming | fonts-wqy-zenhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-uming, fonts-wqy-zenhei, qt6-translations-l10n")
include(CPack)
