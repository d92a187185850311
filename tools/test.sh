#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the Qt-free core's suite again under
# AddressSanitizer + UndefinedBehaviorSanitizer, the engine under ThreadSanitizer, a short
# bounded run of the StrToInt fuzzer, and the Debian package, built and checked without
# installing it. Each build is a preset of CMakePresets.json. Fails as soon as any step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --tests
export QT_QPA_PLATFORM=offscreen

jobs=$(nproc)
began=$SECONDS
step() {
    echo
    echo "=== $* ($((SECONDS - began)) s so far)"
}
# Configures, builds and tests one preset.
preset() {
    cmake --preset "$1"
    cmake --build --preset "$1"
    ctest --preset "$1" --parallel "$jobs"
}

step "Build and test"
preset default

# Any sanitizer report ends its test with a failure. Leaks are reported too, except those
# that the suppression file attributes to third-party libraries.
step "Build and test the Qt-free core under AddressSanitizer + UndefinedBehaviorSanitizer"
preset asan

step "Build and test the engine under ThreadSanitizer"
preset tsan

step "Fuzz StrToInt against its model (short run)"
# A fuzz tree configured from fuzz/ itself, before the presets, is started afresh.
if grep -qs '^CMAKE_HOME_DIRECTORY:INTERNAL=.*/fuzz$' build-fuzz/CMakeCache.txt; then
    rm -rf build-fuzz
fi
preset fuzz

step "Build and check the Debian package (not installed)"
bash tools/package-test.sh

step "All tests passed"
