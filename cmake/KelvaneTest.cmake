include(GoogleTest)

# kelvane_add_test(<name> SOURCES ... [LIBS ...] [QT] [LABELS ...] [ENVIRONMENT ...] [TIMEOUT s])
# One GoogleTest executable, its cases registered with CTest one by one. QT links the
# test main that creates a QApplication on the offscreen platform unless told otherwise.
function(kelvane_add_test name)
    cmake_parse_arguments(T "QT" "TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    kelvane_warnings(${name})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock kelvane_test_support)
    if(T_QT)
        target_link_libraries(${name} PRIVATE kelvane_test_main_qt)
    else()
        target_link_libraries(${name} PRIVATE GTest::gmock_main)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set(labels ${T_LABELS})
    if(NOT labels)
        set(labels unit)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${T_ENVIRONMENT}")
endfunction()
