#!/usr/bin/env bash
# Builds the plug-ins (Release) and installs them into ~/.vst3 and ~/.vst.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs="$(nproc)"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROV_BUILD_TESTS=OFF
cmake --build build/release -j "$jobs"

artefacts="build/release/targets/VorantisEq_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/Zentrov Vorantis EQ.vst3"
cp -R "$artefacts/VST3/Zentrov Vorantis EQ.vst3" "$HOME/.vst3/"
cp "$artefacts/VST/Zentrov Vorantis EQ.so" "$HOME/.vst/"

echo "Installed: $HOME/.vst3/Zentrov Vorantis EQ.vst3, $HOME/.vst/Zentrov Vorantis EQ.so"
