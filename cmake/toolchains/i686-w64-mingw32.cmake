# 32-bit Windows (the VST 2.4 deliverable), cross-compiled with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZENTROV_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwCommon.cmake)
