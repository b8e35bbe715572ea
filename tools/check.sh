#!/usr/bin/env bash
# Builds everything and runs every test. BUILD_DIR and extra CMake arguments
# (after the script's name) select another build, e.g. with sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXMOOR_TOOLS=ON -DLEXMOOR_BENCH=ON "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
