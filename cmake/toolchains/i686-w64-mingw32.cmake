# 32-bit Windows (the VST 2.4 deliverable), cross-compiled with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZENTROV_MINGW_TRIPLE i686-w64-mingw32)

# 32-bit Windows guarantees less alignment than GCC assumes for the target:
# - a host calls in with a stack aligned to 4 bytes only, so code that keeps SSE values
#   on the stack must align its own frame;
# - the C run-time's malloc aligns to 8 bytes only, so objects aligned to 16 (the filter
#   records' SSE pairs) must come from the aligned operator new.
set(CMAKE_C_FLAGS_INIT "-mincoming-stack-boundary=2")
set(CMAKE_CXX_FLAGS_INIT "-mincoming-stack-boundary=2 -faligned-new=8")

include(${CMAKE_CURRENT_LIST_DIR}/MingwCommon.cmake)
