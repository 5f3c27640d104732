# The system libraries that Debian's JUCE modules take from the platform, for a tree
# cross-compiled for Windows: static zlib (Debian's libz-mingw-w64-dev), libpng and
# libjpeg-turbo (scripts/build-windows-deps.sh), found under the toolchain's root paths.
# Every target that uses the JUCE modules links them through the modules themselves.
# JPEG::JPEG is also there for code of our own that decodes JPEG.

set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

target_link_libraries(juce_core INTERFACE ZLIB::ZLIB)
target_link_libraries(juce_graphics INTERFACE PNG::PNG JPEG::JPEG)
