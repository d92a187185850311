#!/usr/bin/env bash
# Builds the Debian package build-package/ulvamir_<version>_amd64.deb: a Release build of the
# programs only (no tests, no benchmarks; the package preset of CMakePresets.json) with
# Debian's hardening flags, then cpack.
# Extra arguments go to the cmake configure step, e.g. -DULVAMIR_MAINTAINER="Name <address>".
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --tests

# The compiler and linker flags Debian builds its own packages with (hardening included),
# without -g: cpack strips the programs (CPACK_STRIP_FILES), so debug information would only
# cost a third of the compile time. Release's own -O3 is left out, so Debian's -O2 holds.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@"
cmake --build --preset package --parallel "$(nproc)"
rm -f build-package/ulvamir_*.deb
(cd build-package && cpack -G DEB)
ls build-package/ulvamir_*.deb
