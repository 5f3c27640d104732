#!/usr/bin/env bash
# Builds the static image libraries of the Windows trees: Debian's JUCE takes libjpeg and
# libpng from the system, and mingw-w64 has none. Both come from Debian's own source
# packages (fetched through a private sources list, so the machine's apt setup stays as
# it is) and are built for each Windows triple with the project's toolchain files.
#
#   scripts/build-windows-deps.sh <prefix dir>
#
# leaves <prefix dir>/<triple>/{include,lib} for x86_64-w64-mingw32 and i686-w64-mingw32.
# A prefix already built from the same sources is kept.
set -euo pipefail
cd "$(dirname "$0")/.."

deps="$(realpath -m "${1:?usage: build-windows-deps.sh <prefix dir>}")"
toolchains="$PWD/cmake/toolchains"
source_packages=(libjpeg-turbo/bookworm libpng1.6/bookworm)
triples=(x86_64-w64-mingw32 i686-w64-mingw32)

apt_dir="$deps/apt"
sources_dir="$deps/sources"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$sources_dir"

cat > "$apt_dir/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF

apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=-"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root"
)

# Fetch and unpack the sources once (dpkg-source applies Debian's patches).
if [ ! -f "$sources_dir/.unpacked" ]; then
  apt-get -qq "${apt_options[@]}" update
  (cd "$sources_dir" && apt-get -qq "${apt_options[@]}" source "${source_packages[@]}" > "$deps/sources.log")
  touch "$sources_dir/.unpacked"
fi

jpeg_source="$(find "$sources_dir" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)"
png_source="$(find "$sources_dir" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)"
recipe="$(basename "$jpeg_source") $(basename "$png_source") $(sha256sum "$0" "$toolchains"/*.cmake | sha256sum)"

# cmake_static <source> <build dir> <triple> <prefix> <options...>
cmake_static() {
  local source="$1" build="$2" triple="$3" prefix="$4"
  shift 4
  cmake -S "$source" -B "$build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchains/$triple.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" > "$build.log"
  cmake --build "$build" >> "$build.log"
  cmake --install "$build" >> "$build.log"
}

for triple in "${triples[@]}"; do
  prefix="$deps/$triple"

  if [ -f "$prefix/.recipe" ] && [ "$(cat "$prefix/.recipe")" = "$recipe" ]; then
    continue
  fi

  rm -rf "$prefix" "$deps/build-$triple"
  mkdir -p "$deps/build-$triple"

  cmake_static "$jpeg_source" "$deps/build-$triple/jpeg" "$triple" "$prefix" \
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
  # As Debian's libjpeg-dev: JUCE reads the library's internal declarations too.
  cp "$jpeg_source/jpegint.h" "$prefix/include/"

  cmake_static "$png_source" "$deps/build-$triple/png" "$triple" "$prefix" \
      -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
      -DZLIB_LIBRARY="/usr/$triple/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triple/include"

  echo "$recipe" > "$prefix/.recipe"
done
