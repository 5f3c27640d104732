#!/usr/bin/env bash
# Builds everything with the tests and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/windows-trees.sh

jobs="$(nproc)"

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --no-tests=error --output-on-failure -j "$jobs"

# The 32-bit VST 2.4 deliverable, built in its own tree, and the tests that load it.
cmake -S . -B build/test32 -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROV_32BIT_DELIVERABLE=ON
cmake --build build/test32 -j "$jobs"
ctest --test-dir build/test32 --no-tests=error --output-on-failure -j "$jobs"

# The Windows modules, cross-compiled with mingw-w64, and their tests under Wine: the
# unit tests, the module tests with the Windows entry points, version resources and
# export tables, and both modules hosted by a Windows build of the test host.
windows_started=$SECONDS
configure_windows_tree build/test-win64 x86_64-w64-mingw32
cmake --build build/test-win64 -j "$jobs"
configure_windows_tree build/test-win32 i686-w64-mingw32 -DZENTROV_32BIT_DELIVERABLE=ON
cmake --build build/test-win32 -j "$jobs"
echo "Windows trees built in $(( SECONDS - windows_started )) s"
bash scripts/run-windows-tests.sh build/test-win64 build/test-win32
echo "Windows stages took $(( SECONDS - windows_started )) s"

# Sanitizer runs, each in its own tree. ASan+UBSan (gcc): the unit tests, then the built
# plug-ins in the test host, editors opened and closed included; no quarantine, so that
# the hosted memory-growth check means what it says. Then the VST3 module as a host loads
# it: every factory and object it hands out must be freed on its last release.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROV_SANITIZE=address
cmake --build build/asan -j "$jobs" --target unit_tests hosted_tests vst3_module_tests
ctest --test-dir build/asan -L unit --no-tests=error --output-on-failure -j "$jobs"
ASAN_OPTIONS=quarantine_size_mb=0 LSAN_OPTIONS=suppressions="$PWD/tests/host/lsan.supp" \
    ctest --test-dir build/asan -L hosted --no-tests=error --output-on-failure -j "$jobs"
ctest --test-dir build/asan -R '^Vst3(Module|Controller|ComponentState)\.' --no-tests=error --output-on-failure -j "$jobs"

# The state loader fuzzed for a minute with libFuzzer (clang, with ASan+UBSan), starting
# from the seeds in tests/fuzz/corpus; then half a minute of the built VST3 module's
# setState, whose wrapper reads its private data before our loader sees the state.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZENTROV_SANITIZE=address -DZENTROV_FUZZ=ON
cmake --build build/fuzz -j "$jobs" --target state_fuzzer vst3_state_fuzzer

run_fuzzer() {
    local name="$1" seeds="$2" seconds="$3"
    mkdir -p "build/fuzz/$name-corpus"
    if ! "build/fuzz/tests/fuzz/$name" -dict=tests/fuzz/state.dict -max_len=65536 -timeout=10 -seed=1 \
            -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="build/fuzz/$name-" \
            "build/fuzz/$name-corpus" "$seeds" > "build/fuzz/$name.log" 2>&1; then
        tail -n 80 "build/fuzz/$name.log"
        echo "$name failed; the input is in build/fuzz ($name-crash-*, $name-timeout-*, $name-oom-*)"
        exit 1
    fi
    grep "stat::number_of_executed_units" "build/fuzz/$name.log"
}

run_fuzzer state_fuzzer tests/fuzz/corpus 60
run_fuzzer vst3_state_fuzzer tests/fuzz/vst3-corpus 30

# TSan: the unit tests, among them states loaded while audio runs.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROV_SANITIZE=thread
cmake --build build/tsan -j "$jobs" --target unit_tests
ctest --test-dir build/tsan -L unit --no-tests=error --output-on-failure -j "$jobs"
