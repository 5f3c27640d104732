# zentrov_patched_copy(<source dir> <destination dir> <patch dir>)
#
# Copies a directory of Debian's sources into the build tree and applies every
# <patch dir>/*.patch to the copy, in name order, with `patch -p1`. The first line
# of each patch says why it exists; patch(1) skips it as leading text. Debian's own
# files are never touched.
#
# The copy is made again only when the source or a patch changed, so that a plain
# re-configure does not make everything that includes the copy compile again.
function(zentrov_patched_copy source destination patch_dir)
    file(GLOB patches CONFIGURE_DEPENDS "${patch_dir}/*.patch")
    list(SORT patches)

    # What the copy was made from: the source directory, its modification time (a
    # package upgrade changes it) and the text of every patch.
    get_filename_component(real_source "${source}" REALPATH)
    file(TIMESTAMP "${real_source}" source_time)
    set(recipe "${real_source} ${source_time}")

    foreach(patch_file IN LISTS patches)
        file(SHA256 "${patch_file}" patch_hash)
        string(APPEND recipe "\n${patch_file} ${patch_hash}")
    endforeach()

    set(stamp_file "${destination}.stamp")

    if(EXISTS "${stamp_file}")
        file(READ "${stamp_file}" previous_recipe)

        if(previous_recipe STREQUAL recipe AND EXISTS "${destination}")
            return()
        endif()
    endif()

    find_program(ZENTROV_PATCH_PROGRAM patch REQUIRED)

    file(REMOVE_RECURSE "${destination}" "${stamp_file}")
    file(MAKE_DIRECTORY "${destination}")

    # Debian reaches some of these directories through links (the VST 2.4 headers
    # through the alternatives system): copy what the links point to, and make sure
    # no link is left in the copy, or patching it would change the system's files.
    file(COPY "${real_source}/" DESTINATION "${destination}")
    file(GLOB_RECURSE copied LIST_DIRECTORIES true "${destination}/*")

    foreach(entry IN LISTS copied)
        if(IS_SYMLINK "${entry}")
            file(REMOVE_RECURSE "${destination}")
            message(FATAL_ERROR "${source} holds a link (${entry}); a patched copy of it would not be a copy")
        endif()
    endforeach()

    foreach(patch_file IN LISTS patches)
        execute_process(
            COMMAND "${ZENTROV_PATCH_PROGRAM}" -p1 --batch --forward --no-backup-if-mismatch
                    -d "${destination}" -i "${patch_file}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)

        if(NOT result EQUAL 0)
            file(REMOVE_RECURSE "${destination}")
            message(FATAL_ERROR "${patch_file} does not apply to ${source}:\n${output}")
        endif()
    endforeach()

    file(WRITE "${stamp_file}" "${recipe}")
endfunction()
