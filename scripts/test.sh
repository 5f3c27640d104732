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

# Sanitizer runs of the unit tests, each in its own tree. ASan+UBSan is built with clang,
# which also instruments the tree for libFuzzer: the state loader is fuzzed for a minute,
# starting from the seeds in tests/fuzz/corpus. Then TSan (the state-while-audio test).
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZENTROV_SANITIZE=address -DZENTROV_FUZZ=ON
cmake --build build/asan -j "$jobs" --target unit_tests hosted_tests state_fuzzer
ctest --test-dir build/asan -L unit --output-on-failure -j "$jobs"
# The built plug-ins under ASan in the test host, editors opened and closed included.
# No quarantine, so that the hosted memory-growth check means what it says.
ASAN_OPTIONS=quarantine_size_mb=0 LSAN_OPTIONS=suppressions="$PWD/tests/host/lsan.supp" \
    ctest --test-dir build/asan -L hosted --output-on-failure -j "$jobs"

mkdir -p build/asan/state-corpus
if ! build/asan/tests/fuzz/state_fuzzer -dict=tests/fuzz/state.dict -max_len=4096 -timeout=10 -seed=1 \
        -max_total_time=60 -print_final_stats=1 -artifact_prefix=build/asan/ \
        build/asan/state-corpus tests/fuzz/corpus > build/asan/state-fuzzer.log 2>&1; then
    tail -n 80 build/asan/state-fuzzer.log
    echo "state fuzzer failed; the input is in build/asan (crash-*, timeout-*, oom-*)"
    exit 1
fi
grep "stat::number_of_executed_units" build/asan/state-fuzzer.log

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROV_SANITIZE=thread
cmake --build build/tsan -j "$jobs" --target unit_tests
ctest --test-dir build/tsan -L unit --output-on-failure -j "$jobs"
