# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The Wine session that the Windows tests share under Wine, CTest's fixture WineSession: a
# private prefix in the build folder and a virtual X server (wine-session.sh), started before the
# first test that requires it and stopped after the last, whichever of them a run selects.
# Included by the tests' folder before its first test.
set(QUENDRILL_WINE_SESSION bash ${CMAKE_CURRENT_LIST_DIR}/wine-session.sh)

# A test whose command (the arguments after its name) runs a Windows program: under Wine, run
# in the fixture's session, which it requires.
function(quendrill_add_windows_test name)
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${QUENDRILL_WINE_SESSION} run ${PROJECT_BINARY_DIR} ${ARGN})
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED WineSession)
    else()
        add_test(NAME ${name} COMMAND ${ARGN})
    endif()
endfunction()

# The fixture's setup and cleanup, added once the including folder's own tests are, so that
# CTest lists them with the Win32 shell's tests, after the core's.
function(quendrill_add_wine_session)
    add_test(NAME WineSessionStart COMMAND ${QUENDRILL_WINE_SESSION} start ${PROJECT_BINARY_DIR})
    add_test(NAME WineSessionStop COMMAND ${QUENDRILL_WINE_SESSION} stop ${PROJECT_BINARY_DIR})
    set_tests_properties(WineSessionStart PROPERTIES FIXTURES_SETUP WineSession LABELS wine)
    set_tests_properties(WineSessionStop PROPERTIES FIXTURES_CLEANUP WineSession LABELS wine)
endfunction()
if(CMAKE_CROSSCOMPILING)
    cmake_language(DEFER CALL quendrill_add_wine_session)
endif()
