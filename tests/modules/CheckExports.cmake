# The export table of a Windows module, read with objdump -p: the module name it records
# and the names it exports, each compared with what hosts and tools expect.
#
#   cmake -DOBJDUMP=<objdump> -DMODULE=<file> -DEXPECTED_NAME=<name>
#         -DEXPECTED_EXPORTS=<name,name,...> -P CheckExports.cmake

execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}"
                OUTPUT_VARIABLE dump RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${MODULE}")
endif()

# "Name <rva> <module name>" opens the export directory.
if(NOT dump MATCHES "\nName[ \t]+[0-9a-fA-F]+ ([^\n]*)\n")
    message(FATAL_ERROR "${MODULE} has no export table")
endif()

set(module_name "${CMAKE_MATCH_1}")

if(NOT module_name STREQUAL EXPECTED_NAME)
    message(FATAL_ERROR "the export table names the module \"${module_name}\", not \"${EXPECTED_NAME}\"")
endif()

# The exported names follow "[Ordinal/Name Pointer] Table", one "[ n] name" per line.
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" start)
string(SUBSTRING "${dump}" ${start} -1 names_part)
string(FIND "${names_part}" "\n\n" end)
string(SUBSTRING "${names_part}" 0 ${end} names_part)
string(REGEX MATCHALL "\n[ \t]+\\[ *[0-9]+\\] [^\n]+" lines "${names_part}")

set(exports)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n[ \t]+\\[ *[0-9]+\\] " "" name "${line}")
    list(APPEND exports "${name}")
endforeach()

string(REPLACE "," ";" expected "${EXPECTED_EXPORTS}")
list(SORT exports)
list(SORT expected)

if(NOT exports STREQUAL expected)
    message(FATAL_ERROR "${MODULE} exports \"${exports}\", expected \"${expected}\"")
endif()

message(STATUS "${module_name} exports ${exports}")
