# The signal path must evaluate exactly as written: no contraction into fused
# multiply-adds, no fast-math reassociation and no CPU-specific code paths.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(ZENTROV_32BIT_DELIVERABLE)
    # x87 arithmetic would keep excess precision and ignore the denormal flush.
    add_compile_options(-m32 -msse2 -mfpmath=sse)
    add_link_options(-m32)
endif()

if(ZENTROV_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(ZENTROV_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT ZENTROV_SANITIZE STREQUAL "")
    message(FATAL_ERROR "ZENTROV_SANITIZE must be empty, 'address' or 'thread'")
endif()
