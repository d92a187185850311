# The Debian package: `cpack -G DEB` in a Release build tree makes ulvamir_<version>_amd64.deb
# from the install rules (cmake/Install.cmake). tools/package.sh is the one command for it.
set(ULVAMIR_MAINTAINER "The Ульвамир developers <ulvamir@example.org>"
    CACHE STRING "Maintainer field of the Debian package: a name and an e-mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ulvamir)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ульвамир developers")
set(CPACK_PACKAGE_CONTACT "${ULVAMIR_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian packages ship stripped programs; the symbols stay in the build tree.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ULVAMIR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the shared libraries the programs link (dpkg-shlibdeps), never by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own Russian texts for the standard dialogs and buttons; without them those stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "teaching simulator of a duplex data link with automatic repeat request")
# CPack puts the summary above this long description. Lines that start with a space are shown
# as they are (the list); the text ends with a newline so that CPack keeps the last line's indent.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ulvamir (Ульвамир) shows students how a duplex data link with automatic
repeat request recovers from errors. Stations A and B send each other a new
block at every step; errors are injected at random; a receiver that finds one
blocks its input, a re-request goes back, and the partner repeats the blocks
kept in its storage-repeater, oldest first.

The package holds four programs, all with Russian texts:
 - ulvamir, the simulator window: watch a run step by step or run thousands
   of blocks at once and read off the number of re-requests;
 - ulvamir-series, a command that runs series of experiments over the block
   length, the error parameter and the repeater capacity, and prints the
   measured means with confidence intervals beside the protocol's theory as
   a table, CSV or JSON;
 - ulvamir-lab, a window for the same series, with plots of measurement
   against theory and export to CSV, PNG and SVG for lab reports;
 - ulvamir-protocols, a window that runs up to four ARQ protocols step by
   step, side by side, on the same channel or the same loss scenario, as
   sequence charts with live counters beside exact theory, and exports the
   chart to PNG, SVG or PDF for handouts.
")

include(CPack)
