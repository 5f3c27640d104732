# zentrov_vst2_host_headers(<out_var>): writes a copy of the fst VST 2.4 headers for
# host-side code into the build tree and sets <out_var> to its include directory.
# fst declares VstSpeakerArrangement::speakers[] without a size, while JUCE's VST2
# hosting code fills eight entries; the copy declares them. Its pin properties also end
# right after shortLabel[8], while plug-ins (JUCE's wrapper among them) write a zero
# after an eight-character short label; the copy keeps hosts' usual spare room there.
function(zentrov_vst2_host_headers out_var)
    set(dir ${CMAKE_BINARY_DIR}/vst2-host-headers)
    foreach(header aeffect.h aeffectx.h fst.h)
        set(source /usr/include/pluginterfaces/vst2.x/${header})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
        file(READ ${source} content)
        string(REPLACE "speakers[];" "speakers[8];" content "${content}")
        string(REPLACE "char shortLabel[8];\n}" "char shortLabel[8];\n  char reserved[48];\n}" content "${content}")
        if(header STREQUAL "fst.h" AND NOT content MATCHES "speakers\\[8\\];" )
            message(FATAL_ERROR "fst.h changed: the host copy of the VST2 headers needs a look")
        endif()
        file(WRITE ${dir}/pluginterfaces/vst2.x/${header} "${content}")
    endforeach()
    set(${out_var} ${dir} PARENT_SCOPE)
endfunction()
