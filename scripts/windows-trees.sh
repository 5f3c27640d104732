# Sourced by build-install.sh and test.sh: the Windows trees, cross-compiled with
# mingw-w64 on this machine. Both link static image libraries kept in build/windows-deps.
windows_deps="$PWD/build/windows-deps"

# configure_windows_tree <build dir> <triple> [cmake options...]
configure_windows_tree() {
  local tree="$1" triple="$2"
  shift 2
  bash scripts/build-windows-deps.sh "$windows_deps"
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$triple.cmake" \
        -DZENTROV_WINDOWS_DEPS="$windows_deps/$triple" "$@"
}
