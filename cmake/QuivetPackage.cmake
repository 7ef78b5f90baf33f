# The Debian package "quivet": both programs and their data, installed under /usr. `cpack` in a release build
# folder makes it (scripts/package.sh); dpkg-shlibdeps computes the libraries it depends on.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quivet)
set(CPACK_PACKAGE_VENDOR "The Quivet developers")
set(CPACK_PACKAGE_CONTACT "The Quivet developers <maintainers@users.noreply.c-seed-b4f66866.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(QUIVET_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUIVET_HOMEPAGE}")
endif()
# The extended description under the summary line (the project's description); CPack indents it for Debian.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quivet walks a folder tree and gives every folder the date of the newest
(or oldest) file beneath it. A file can first take a better date from its
photo EXIF data, from the entries inside a ZIP or LZH archive, or from a
date at the start of its name. Runs can be trial runs, filtered by size
and regular expressions.

The package holds the Qt desktop program quivet and the command-line
program quivet-cli.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its display plugins and the translations of its own dialogs at run time, so no linked library
# names their packages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
