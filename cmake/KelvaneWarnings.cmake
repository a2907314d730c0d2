# kelvane_warnings(<target>): the project's warning set, errors with KELVANE_WERROR.
add_library(kelvane_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # C++ only: a resource script in the same target goes to windres.
    target_compile_options(kelvane_warnings INTERFACE
        $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor
        -Woverloaded-virtual -Wshadow -Wcast-qual -Wformat=2 -Wimplicit-fallthrough>)
    if(KELVANE_WERROR)
        target_compile_options(kelvane_warnings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
    endif()
endif()

function(kelvane_warnings target)
    target_link_libraries(${target} PRIVATE kelvane_warnings)
endfunction()
