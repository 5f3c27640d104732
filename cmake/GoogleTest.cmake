# GoogleTest for the test programs of a tree, and how they are registered with ctest.
#
# Debian builds GoogleTest for the build machine only. A tree for another architecture
# (the 32-bit tree, the Windows trees) builds it from Debian's sources instead.
include(GoogleTest)

if(NOT TARGET GTest::gtest)
    if(ZENTROV_32BIT_DELIVERABLE OR CMAKE_CROSSCOMPILING)
        set(ZENTROV_GOOGLETEST_SOURCE "/usr/src/googletest/googletest"
            CACHE PATH "GoogleTest's sources (package googletest)")
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        add_subdirectory(${ZENTROV_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    else()
        find_package(GTest REQUIRED)
    endif()
endif()

# zentrov_register_gtest(<target> [LABELS <labels...>]): the test cases of a GoogleTest
# program as ctest tests, one per case. A cross-compiled program runs under the
# toolchain's emulator (Wine), where starting a process costs far more: there the
# whole program is one ctest test.
function(zentrov_register_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS")

    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${target} COMMAND ${target})

        if(arg_LABELS)
            set_tests_properties(${target} PROPERTIES LABELS "${arg_LABELS}")
        endif()
    elseif(arg_LABELS)
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${arg_LABELS}")
    else()
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
