#!/usr/bin/env bash
# Builds the two deliverables (Release) and installs them: the 64-bit VST3 into ~/.vst3,
# the 32-bit VST 2.4 module into ~/.vst. Also cross-compiles both for Windows and leaves
# them in dist/windows, ready to be copied into a Windows machine's plug-in folders.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/windows-trees.sh

jobs="$(nproc)"

# The 64-bit VST3 deliverable.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROV_BUILD_TESTS=OFF
cmake --build build/release -j "$jobs" --target VorantisEq_VST3

# The 32-bit VST 2.4 deliverable, in its own tree.
cmake -S . -B build/release32 -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROV_BUILD_TESTS=OFF \
      -DZENTROV_32BIT_DELIVERABLE=ON
cmake --build build/release32 -j "$jobs" --target VorantisEq_VST

vst3_bundle="build/release/targets/VorantisEq_artefacts/Release/VST3/Zentrov Vorantis EQ.vst3"
vst2_module="build/release32/targets/VorantisEq_artefacts/Release/VST/Zentrov Vorantis EQ 32bit.so"

mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/Zentrov Vorantis EQ.vst3"
cp -R "$vst3_bundle" "$HOME/.vst3/"
cp "$vst2_module" "$HOME/.vst/"
# Earlier installs also placed a 64-bit VST2 module here; it is no deliverable.
rm -f "$HOME/.vst/Zentrov Vorantis EQ.so"

echo "Installed: $HOME/.vst3/Zentrov Vorantis EQ.vst3, $HOME/.vst/Zentrov Vorantis EQ 32bit.so"

# The Windows deliverables, each from a tree of its own.
configure_windows_tree build/release-win64 x86_64-w64-mingw32 -DZENTROV_BUILD_TESTS=OFF
cmake --build build/release-win64 -j "$jobs" --target VorantisEq_VST3

configure_windows_tree build/release-win32 i686-w64-mingw32 -DZENTROV_BUILD_TESTS=OFF \
    -DZENTROV_32BIT_DELIVERABLE=ON
cmake --build build/release-win32 -j "$jobs" --target VorantisEq_VST

windows_dir="dist/windows"
rm -rf "$windows_dir"
mkdir -p "$windows_dir"
cp -R "build/release-win64/targets/VorantisEq_artefacts/Release/VST3/Zentrov Vorantis EQ.vst3" "$windows_dir/"
cp "build/release-win32/targets/VorantisEq_artefacts/Release/VST/Zentrov Vorantis EQ 32bit.dll" "$windows_dir/"

echo "Windows modules: $PWD/$windows_dir/Zentrov Vorantis EQ.vst3, $PWD/$windows_dir/Zentrov Vorantis EQ 32bit.dll"
