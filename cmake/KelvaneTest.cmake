include(GoogleTest)

# kelvane_add_test(<name> SOURCES ... [LIBS ...] [QT] [SERIAL] [WINE_DESKTOP] [MAIN <library>]
#                  [LABELS ...] [ENVIRONMENT ...] [TIMEOUT s] [RESOURCE_LOCK ...])
# One GoogleTest executable, its cases registered with CTest one by one. QT links the
# test main that creates a QApplication on the offscreen platform unless told otherwise;
# MAIN links another test main instead (e.g. kelvane_test_main_netns). SERIAL runs each case
# alone, for cases that measure real time against a real peer.
# RESOURCE_LOCK names what the cases must not share with other tests at the same time
# (kelvane_desktop_audio: the headless desktop's null sink and speech daemon;
# kelvane_desktop_display: its screen and keyboard focus). One name only: gtest_discover_tests
# cannot pass a list.
function(kelvane_add_test name)
    cmake_parse_arguments(T "QT;SERIAL;WINE_DESKTOP" "TIMEOUT;MAIN;RESOURCE_LOCK" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    kelvane_warnings(${name})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock kelvane_test_support)
    if(T_MAIN)
        target_link_libraries(${name} PRIVATE ${T_MAIN})
    elseif(T_QT)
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
    # Optional properties only when given: an empty value would vanish from the list and
    # shift the names after it.
    set(optional)
    if(T_ENVIRONMENT)
        list(APPEND optional ENVIRONMENT "${T_ENVIRONMENT}")
    endif()
    if(T_SERIAL)
        list(APPEND optional RUN_SERIAL TRUE)
    endif()
    if(T_RESOURCE_LOCK)
        list(APPEND optional RESOURCE_LOCK "${T_RESOURCE_LOCK}")
    endif()
    if(T_WINE_DESKTOP)
        set_target_properties(${name} PROPERTIES
            CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-desktop-emulator.sh)
        set(labels windows-desktop)
        list(APPEND optional RESOURCE_LOCK wine_desktop SKIP_RETURN_CODE 77)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT} ${optional})
endfunction()
