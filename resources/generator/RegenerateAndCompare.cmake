# Regenerates the filmstrip into OUTPUT and requires it to equal COMMITTED byte for byte.

execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" "${FONT_DIR}" RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "The generator failed (${result})")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${COMMITTED}" RESULT_VARIABLE differs)

if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${COMMITTED} differs from what the generator makes (${OUTPUT}); "
                        "regenerate it with the target update_filmstrip and commit it")
endif()
