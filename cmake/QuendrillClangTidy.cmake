# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# clang-tidy runs beside the compiler when CMAKE_CXX_CLANG_TIDY names it (the strict presets do),
# with the root .clang-tidy. For a cross build it is told the target, whose C headers clang then
# finds by itself, and where the cross compiler keeps its C++ library.
if(CMAKE_CXX_CLANG_TIDY AND CMAKE_CROSSCOMPILING)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
        OUTPUT_VARIABLE target OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND CMAKE_CXX_CLANG_TIDY "--extra-arg=--target=${target}")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -E -x c++ - -v
        INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE search RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} did not say where its headers are")
    endif()
    string(REGEX MATCHALL "\n ([^\n]*/include/c\\+\\+[^\n]*)" lines "${search}")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" folder)
        list(APPEND CMAKE_CXX_CLANG_TIDY "--extra-arg=-isystem${folder}")
    endforeach()
endif()

# What Qt's tools generate into the build folder is C++ of their own style: moc's output gathered
# into one file that includes the others, rcc's data in C arrays. There those two checks are off.
if(CMAKE_CXX_CLANG_TIDY)
    file(WRITE ${PROJECT_BINARY_DIR}/.clang-tidy
        "# Written by CMake for the code generated in this build folder.\n"
        "InheritParentConfig: true\n"
        "Checks: '-bugprone-suspicious-include,-modernize-avoid-c-arrays'\n")
endif()
