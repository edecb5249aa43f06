#!/usr/bin/env bash
# The main job: installs what is missing, builds the programs (release) and
# runs what exists of the demonstration.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${QUILLO_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLO_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"

echo "Built: $(ls "$build/bin" | tr '\n' ' ')"
