# JUCE for every tree: Debian's JUCE 7.0.5 modules, copied into the build tree with the
# project's patches (cmake/juce-patches) applied, and the CMake API of Debian's JUCE
# package on top. The same mechanism serves the native, 32-bit and cross-compiled trees:
# nothing here depends on the target, and juceaide always runs on the build machine.
#
# Also provides the VST 2.4 headers that the VST2 wrapper and the test hosts build
# against: Debian's clean-room fst headers, copied and patched (cmake/vst2-patches).

include(${CMAKE_CURRENT_LIST_DIR}/PatchedCopy.cmake)

set(ZENTROV_JUCE_MODULES_SOURCE "/usr/share/juce/modules"
    CACHE PATH "Debian's JUCE modules (package juce-modules-source)")
set(ZENTROV_JUCE_CMAKE_DIR "/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5"
    CACHE PATH "The CMake API of Debian's JUCE package")
set(ZENTROV_JUCEAIDE "/usr/lib/x86_64-linux-gnu/juce/juceaide"
    CACHE FILEPATH "Debian's juceaide, run on the build machine")
set(ZENTROV_VST2_HEADERS_SOURCE "/usr/include/pluginterfaces/vst2.x"
    CACHE PATH "Debian's clean-room VST 2.4 headers (package fst-dev)")

set(zentrov_juce_modules_dir "${CMAKE_BINARY_DIR}/juce/modules")
zentrov_patched_copy("${ZENTROV_JUCE_MODULES_SOURCE}" "${zentrov_juce_modules_dir}"
                     "${CMAKE_CURRENT_LIST_DIR}/juce-patches")

set(ZENTROV_VST2_SDK_DIR "${CMAKE_BINARY_DIR}/vst2-sdk")
zentrov_patched_copy("${ZENTROV_VST2_HEADERS_SOURCE}" "${ZENTROV_VST2_SDK_DIR}/pluginterfaces/vst2.x"
                     "${CMAKE_CURRENT_LIST_DIR}/vst2-patches")

# What Debian's JUCEConfig.cmake does, with the patched copy in place of its modules.
if(NOT TARGET juce::juceaide)
    add_executable(juce::juceaide IMPORTED)
    set_target_properties(juce::juceaide PROPERTIES IMPORTED_LOCATION "${ZENTROV_JUCEAIDE}")
endif()

set(JUCE_MODULES_DIR "${zentrov_juce_modules_dir}" CACHE INTERNAL "The path to JUCE modules")

include("${ZENTROV_JUCE_CMAKE_DIR}/JUCEModuleSupport.cmake")
include("${ZENTROV_JUCE_CMAKE_DIR}/JUCEUtils.cmake")

# The modules the plug-in, its tests and the filmstrip generator use, with their dependencies.
foreach(module
        juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
        juce_audio_basics juce_audio_formats juce_audio_processors juce_audio_plugin_client juce_dsp)
    juce_add_module("${zentrov_juce_modules_dir}/${module}" ALIAS_NAMESPACE juce)
endforeach()

juce_set_vst2_sdk_path("${ZENTROV_VST2_SDK_DIR}")
