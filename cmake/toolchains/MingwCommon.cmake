# Shared part of the mingw-w64 toolchain files: cross-compiles for Windows with Debian's
# mingw-w64 GCC (posix thread model), from the triple that the including file sets.
#
# ZENTROV_WINDOWS_DEPS: prefix of the static libraries built for this triple by
# scripts/build-windows-deps.sh (libjpeg-turbo, libpng); zlib comes from Debian's
# libz-mingw-w64-dev under /usr/<triple>.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10)

set(CMAKE_C_COMPILER   ${ZENTROV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENTROV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${ZENTROV_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP      ${ZENTROV_MINGW_TRIPLE}-objdump)

# The toolchain file is read again for every try_compile: carry the prefix over.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZENTROV_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${ZENTROV_MINGW_TRIPLE})

if(ZENTROV_WINDOWS_DEPS)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${ZENTROV_WINDOWS_DEPS}")
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link every library statically, so that a module needs no libstdc++, libgcc or
# winpthread DLL next to it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
# Release modules ship without their symbol tables.
set(CMAKE_MODULE_LINKER_FLAGS_RELEASE_INIT "-s")

# Test programs built here run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
