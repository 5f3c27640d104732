# zentrov_use_shared_code(<target>): links <target> (a test, benchmark or fuzz program)
# with VorantisEq, the plug-in's shared code, and gives it the JUCE module headers and
# settings that code was compiled with, so that JUCE is not compiled a second time.
function(zentrov_use_shared_code target)
    target_link_libraries(${target} PRIVATE VorantisEq)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}
        $<TARGET_PROPERTY:VorantisEq,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:VorantisEq,COMPILE_DEFINITIONS>)
endfunction()
