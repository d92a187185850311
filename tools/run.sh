#!/usr/bin/env bash
# Sets up, builds and starts Ульвамир.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
if [ -x build/ulvamir ]; then
  exec build/ulvamir
else
  echo "build/ulvamir is missing: the window is switched off (ULVAMIR_WINDOW=OFF) in build/." >&2
  exit 1
fi
