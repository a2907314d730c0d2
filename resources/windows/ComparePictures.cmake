# Draws the pictures afresh into OUT and compares them with those in SOURCE.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${RENDER} ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "kelvane_render_pictures failed: ${result}")
endif()
foreach(name ${FILES})
    file(SHA256 ${SOURCE}/${name} committed)
    file(SHA256 ${OUT}/${name} drawn)
    if(NOT committed STREQUAL drawn)
        message(FATAL_ERROR "resources/windows/${name} differs from what the painting code draws: "
            "run 'cmake --build <build> --target win32-pictures' and commit the pictures")
    endif()
endforeach()
