# zentrov_vst2_host_headers(<out_var>): writes a copy of the fst VST 2.4 headers for
# host-side code into the build tree and sets <out_var> to its include directory.
# fst declares VstSpeakerArrangement::speakers[] without a size, while JUCE's VST2
# hosting code fills eight entries; the copy declares them.
function(zentrov_vst2_host_headers out_var)
    set(dir ${CMAKE_BINARY_DIR}/vst2-host-headers)
    foreach(header aeffect.h aeffectx.h fst.h)
        set(source /usr/include/pluginterfaces/vst2.x/${header})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
        file(READ ${source} content)
        string(REPLACE "speakers[];" "speakers[8];" content "${content}")
        file(WRITE ${dir}/pluginterfaces/vst2.x/${header} "${content}")
    endforeach()
    set(${out_var} ${dir} PARENT_SCOPE)
endfunction()
