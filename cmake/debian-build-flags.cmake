# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# A native build with Debian's build flags and all of its hardening (fortified functions, stack
# protector, full RELRO, PIE), as Debian builds its own packages: the package preset's. They are
# taken alone from dpkg-buildflags's defaults, so no caller's DEB_* or *FLAGS settings change
# them. Relative to the tree's root, they map its path to "." in the program and its debug
# information.
foreach(flag CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND env -i PATH=$ENV{PATH} DEB_BUILD_MAINT_OPTIONS=hardening=+all
            dpkg-buildflags --get ${flag}
        WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/..
        OUTPUT_VARIABLE debian_${flag} OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(CMAKE_C_FLAGS "${debian_CPPFLAGS} ${debian_CFLAGS}" CACHE STRING "Debian's C flags" FORCE)
set(CMAKE_CXX_FLAGS "${debian_CPPFLAGS} ${debian_CXXFLAGS}" CACHE STRING "Debian's C++ flags" FORCE)
set(CMAKE_EXE_LINKER_FLAGS "${debian_LDFLAGS}" CACHE STRING "Debian's linker flags" FORCE)
