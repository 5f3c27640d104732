# zentrov_patched_copy(<source dir> <destination dir> <patch dir>)
#
# Copies a directory of Debian's sources into the build tree and applies every
# <patch dir>/*.patch to the copy, in name order, with `patch -p1`. The first line
# of each patch says why it exists; patch(1) skips it as leading text. Debian's own
# files are never touched.
#
# The copy is made again only when the source or a patch changed, and then only the
# files whose text changed are rewritten (with a new time), so that the build compiles
# again exactly what a patch added or removed touches.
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

    if(EXISTS "${stamp_file}" AND EXISTS "${destination}")
        file(READ "${stamp_file}" previous_recipe)

        if(previous_recipe STREQUAL recipe)
            return()
        endif()
    endif()

    set(staging "${destination}.staging")
    _zentrov_copy_and_patch("${real_source}" "${staging}" "${patches}")
    _zentrov_update_changed_files("${staging}" "${destination}")
    file(REMOVE_RECURSE "${staging}")
    file(WRITE "${stamp_file}" "${recipe}")
endfunction()

# A fresh copy of <source> in <staging>, patched.
function(_zentrov_copy_and_patch source staging patches)
    find_program(ZENTROV_PATCH_PROGRAM patch REQUIRED)

    file(REMOVE_RECURSE "${staging}")
    file(MAKE_DIRECTORY "${staging}")

    # Debian reaches some of these directories through links (the VST 2.4 headers
    # through the alternatives system): copy what the links point to, and make sure
    # no link is left in the copy, or patching it would change the system's files.
    file(COPY "${source}/" DESTINATION "${staging}")
    file(GLOB_RECURSE copied LIST_DIRECTORIES true "${staging}/*")

    foreach(entry IN LISTS copied)
        if(IS_SYMLINK "${entry}")
            file(REMOVE_RECURSE "${staging}")
            message(FATAL_ERROR "${source} holds a link (${entry}); a patched copy of it would not be a copy")
        endif()
    endforeach()

    foreach(patch_file IN LISTS patches)
        execute_process(
            COMMAND "${ZENTROV_PATCH_PROGRAM}" -p1 --batch --forward --no-backup-if-mismatch
                    -d "${staging}" -i "${patch_file}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)

        if(NOT result EQUAL 0)
            file(REMOVE_RECURSE "${staging}")
            message(FATAL_ERROR "${patch_file} does not apply to ${source}:\n${output}")
        endif()
    endforeach()
endfunction()

# Makes <destination> hold exactly the files of <staging>, rewriting only those whose
# text differs: the copy keeps the source's old file times, so a file a removed patch
# restores must get a new time, or the build would not notice it.
function(_zentrov_update_changed_files staging destination)
    file(GLOB_RECURSE wanted RELATIVE "${staging}" "${staging}/*")

    if(EXISTS "${destination}")
        file(GLOB_RECURSE present RELATIVE "${destination}" "${destination}/*")
        list(REMOVE_ITEM present ${wanted})

        foreach(stale IN LISTS present)
            file(REMOVE "${destination}/${stale}")
        endforeach()
    endif()

    foreach(file_name IN LISTS wanted)
        get_filename_component(directory "${destination}/${file_name}" DIRECTORY)
        file(MAKE_DIRECTORY "${directory}")
        file(COPY_FILE "${staging}/${file_name}" "${destination}/${file_name}" ONLY_IF_DIFFERENT)
    endforeach()
endfunction()
