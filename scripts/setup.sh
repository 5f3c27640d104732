#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12. Idempotent.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

native_packages=(
  build-essential cmake ninja-build pkg-config git patch
  juce-modules-source fst-dev
  libgtest-dev googletest libbenchmark-dev
  libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev
  libxcursor-dev libxrender-dev libasound2-dev libpng-dev libjpeg-dev zlib1g-dev
  xvfb xauth imagemagick libjpeg-turbo-progs fonts-dejavu-core fonts-dejavu-extra
  clang libclang-rt-14-dev
)

i386_packages=(
  g++-multilib
  libfreetype-dev:i386 libx11-dev:i386 libxext-dev:i386 libxinerama-dev:i386
  libxrandr-dev:i386 libxcursor-dev:i386 libxrender-dev:i386 libpng-dev:i386
  libjpeg-dev:i386 zlib1g-dev:i386 libasound2-dev:i386
)

# The Windows modules: mingw-w64 cross compilers, zlib for them, dpkg-dev to unpack the
# sources of libjpeg-turbo and libpng (scripts/build-windows-deps.sh); Wine to test them,
# with its fonts and, for the 32-bit editor, the i386 OpenGL libraries.
windows_packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev
  dpkg-dev
  wine wine64 wine32:i386 fonts-wine libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
)

missing=()
for p in "${native_packages[@]}" "${i386_packages[@]}" "${windows_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
