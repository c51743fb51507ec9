# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-win32), whose
# win32 thread model needs no pthreads DLL. Test programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUENDRILL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUENDRILL_MINGW}-gcc)
set(CMAKE_CXX_COMPILER ${QUENDRILL_MINGW}-g++)
set(CMAKE_RC_COMPILER ${QUENDRILL_MINGW}-windres)

# Libraries and headers come from the MinGW tree; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUENDRILL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
