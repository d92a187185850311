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
  echo "The engine is built; the window is not part of this build yet."
fi
