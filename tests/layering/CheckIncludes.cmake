# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Fails when a folder of ours includes a header of a folder it may not use. The layers go one
# way: sqlite/ -> profile/ -> app/ (the shells' plain C++) -> app/qt/ or app/win32/, and
# tests/support/ serves the tests, the benchmarks and the fuzz targets, which nothing else uses.
# Every target may name the whole source tree as its include folder, so only this check stands
# between a lower layer and a higher one's headers.
#
# Usage: cmake -DSOURCES=<top of the source tree> -P tests/layering/CheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${SOURCES}")
    message(FATAL_ERROR "Usage: cmake -DSOURCES=<top of the source tree> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

# The layers, most specific folder first; the folder of an include is named as the include
# writes it (tests/support/ is included as "support/...").
set(layers app/qt app/win32 app profile sqlite tests/support tests bench fuzz)
set(folder_app/qt app/qt)
set(folder_app/win32 app/win32)
set(folder_app app)
set(folder_profile profile)
set(folder_sqlite sqlite)
set(folder_tests/support support)
set(folder_tests "")
set(folder_bench bench)
set(folder_fuzz fuzz)

# What each layer may include besides itself.
set(uses_sqlite "")
set(uses_profile sqlite)
set(uses_app sqlite profile)
set(uses_app/qt sqlite profile app)
set(uses_app/win32 sqlite profile app)
set(uses_tests/support sqlite profile app)
set(uses_tests sqlite profile app app/qt app/win32 tests/support)
set(uses_bench sqlite profile app app/qt tests/support)
set(uses_fuzz sqlite profile tests/support)

# The layer that a path (relative to the top, or as an include writes it) belongs to; empty for
# none.
function(layer_of path how result)
    foreach(layer IN LISTS layers)
        if(how STREQUAL "file")
            set(prefix ${layer})
        else()
            set(prefix ${folder_${layer}})
        endif()
        if(NOT prefix STREQUAL "" AND path MATCHES "^${prefix}/")
            set(${result} ${layer} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${result} "" PARENT_SCOPE)
endfunction()

set(wrong 0)
file(GLOB_RECURSE sources RELATIVE "${SOURCES}" LIST_DIRECTORIES false
    "${SOURCES}/app/*.cpp" "${SOURCES}/app/*.h" "${SOURCES}/profile/*.cpp" "${SOURCES}/profile/*.h"
    "${SOURCES}/sqlite/*.cpp" "${SOURCES}/sqlite/*.h" "${SOURCES}/tests/*.cpp" "${SOURCES}/tests/*.h"
    "${SOURCES}/bench/*.cpp" "${SOURCES}/bench/*.h" "${SOURCES}/fuzz/*.cpp" "${SOURCES}/fuzz/*.h")
list(LENGTH sources count)
if(count EQUAL 0)
    message(FATAL_ERROR "No sources found under ${SOURCES}")
endif()
foreach(source IN LISTS sources)
    layer_of(${source} file from)
    file(STRINGS "${SOURCES}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
        # A name without a folder is the file's own folder's, or generated beside it (uic, moc).
        if(NOT header MATCHES "/")
            continue()
        endif()
        layer_of(${header} include to)
        if(to STREQUAL "")
            message(SEND_ERROR "${source}: \"${header}\" is in no folder of ours")
            math(EXPR wrong "${wrong} + 1")
        elseif(NOT to STREQUAL from AND NOT to IN_LIST uses_${from})
            message(SEND_ERROR "${source}: ${from}/ may not include \"${header}\" (${to}/)")
            math(EXPR wrong "${wrong} + 1")
        endif()
    endforeach()
endforeach()
if(wrong GREATER 0)
    message(FATAL_ERROR "${wrong} include(s) against the layers")
endif()
message(STATUS "${count} sources, every include within its layers")
