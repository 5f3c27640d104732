#!/usr/bin/env bash
# Builds everything with the tests and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs="$(nproc)"

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# The 32-bit VST 2.4 deliverable, built in its own tree, and the tests that load it.
cmake -S . -B build/test32 -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROV_32BIT_DELIVERABLE=ON
cmake --build build/test32 -j "$jobs"
ctest --test-dir build/test32 --output-on-failure -j "$jobs"
