# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# SQLite compiled from its amalgamation in QUENDRILL_SQLITE_AMALGAMATION, as the target that
# find_package(SQLite3) would give. Not our code: its warnings are not ours to fix, and no path
# of the folder goes into the object, so that every build of it is the same. It keeps SQLite's
# defaults, as the system's library on Linux does: our connection turns on defensive mode and
# stops trusting the schema itself, right after the open, the same on both systems.
add_library(quendrill_sqlite3 STATIC ${QUENDRILL_SQLITE_AMALGAMATION}/sqlite3.c)
target_include_directories(quendrill_sqlite3 SYSTEM PUBLIC ${QUENDRILL_SQLITE_AMALGAMATION})
target_compile_options(quendrill_sqlite3 PRIVATE -w
    -ffile-prefix-map=${QUENDRILL_SQLITE_AMALGAMATION}=.)
set_target_properties(quendrill_sqlite3 PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
if(WIN32)
    quendrill_windows_protections(quendrill_sqlite3)
endif()
add_library(SQLite::SQLite3 ALIAS quendrill_sqlite3)
