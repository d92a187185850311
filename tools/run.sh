#!/usr/bin/env bash
# Sets up, builds the programs alone (no tests; the run preset of CMakePresets.json) and
# starts Ульвамир.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset run
cmake --build --preset run
exec build/ulvamir
