#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the whole suite again under
# AddressSanitizer + UndefinedBehaviorSanitizer, the engine under ThreadSanitizer, a short
# bounded run of the StrToInt fuzzer, and the Debian package, built and checked without
# installing it. Fails as soon as any step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
export QT_QPA_PLATFORM=offscreen

# The window joins every build as soon as its directory is in the tree.
window=OFF
if [ -f window/CMakeLists.txt ]; then window=ON; fi
jobs=$(nproc)
began=$SECONDS
step() {
    echo
    echo "=== $* ($((SECONDS - began)) s so far)"
}

step "Build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVAMIR_WINDOW=$window
cmake --build build
ctest --test-dir build --output-on-failure --timeout 600 --parallel "$jobs"

step "Build and test under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVAMIR_WINDOW=$window \
    -DULVAMIR_SANITIZE=ON
cmake --build build-asan
# Any report ends the test with a failure. Leaks are reported too, except those that the
# suppression file attributes to third-party libraries.
ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-asan --output-on-failure --timeout 900 --parallel "$jobs"

step "Build and test the engine under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVAMIR_WINDOW=OFF \
    -DULVAMIR_TSAN=ON
cmake --build build-tsan
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan --output-on-failure --timeout 900 --parallel "$jobs"

step "Fuzz StrToInt against its model (short run)"
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14
cmake --build build-fuzz
ctest --test-dir build-fuzz --output-on-failure --timeout 600

step "Build and check the Debian package (not installed)"
bash tools/package-test.sh

step "All tests passed"
